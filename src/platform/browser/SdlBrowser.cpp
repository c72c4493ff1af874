/*
 * Passes links to SDL_OpenURL, where 0 means success; otherwise SDL's own error text is logged.
 */
#include "platform/browser/SdlBrowser.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace engine {

bool SdlBrowser::Launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogWarning(std::string("browser: SDL_OpenURL failed: ") + SDL_GetError());
        return false;
    }
    LogInfo("browser: opened " + url);
    return true;
}

}  // namespace engine
