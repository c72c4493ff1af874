/*
 * Passes a link to SDL and logs the outcome, returning false both when SDL is not loaded and when
 * SDL refuses the link.
 */
#include "platform/browser/SdlBrowser.h"

#include "platform/core/Log.h"
#include "platform/sdl/Sdl.h"

namespace engine {

bool SdlBrowser::Launch(const std::string& url) {
    if (!Sdl().loaded) {
        LogWarning("browser: no SDL to open " + url + " with");
        return false;
    }
    // SDL_OpenURL returns 0 on success.
    if (Sdl().OpenURL(url.c_str()) != 0) {
        LogWarning(std::string("browser: SDL_OpenURL failed: ") + Sdl().GetError());
        return false;
    }
    LogInfo("browser: opened " + url);
    return true;
}

}  // namespace engine
