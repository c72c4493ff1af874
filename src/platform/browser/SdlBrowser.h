#pragma once
// The desktop's browser: hands the link to SDL_OpenURL (xdg-open on Linux).
// SDL only reports that the hand-over started, not that a page opened.

#include "platform/browser/Browser.h"

namespace engine {

class SdlBrowser final : public Browser {
protected:
    bool Launch(const std::string& url) override;
};

}  // namespace engine
