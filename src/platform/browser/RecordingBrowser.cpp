/*
 * Appends each launched link to a list and reports success without starting anything.
 */
#include "platform/browser/RecordingBrowser.h"

#include "platform/core/Log.h"

namespace engine {

bool RecordingBrowser::Launch(const std::string& url) {
    opened_.push_back(url);
    LogInfo("browser: recorded " + url);
    return true;
}

}  // namespace engine
