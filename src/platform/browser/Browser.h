#pragma once
// The system browser: opens a link outside the game. Only http and https links
// are ever handed on; anything else (a file, a script, an app scheme, a link
// with spaces or control characters) is refused and logged. The desktop uses
// SdlBrowser; headless runs and tests use RecordingBrowser, which keeps the links.

#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    virtual ~Browser() = default;

    /// Opens `url` when it is an http or https link; returns whether it was
    /// handed to the browser. A refused link is logged as a warning and goes
    /// nowhere. Call from the main loop (a button handler); never blocks.
    bool Open(const std::string& url);

    /// True for "http://host..." and "https://host..." (scheme in any case)
    /// with a non-empty host and no whitespace or control characters.
    static bool IsAllowedLink(std::string_view url);

protected:
    /// Hands an allowed link to the browser; false when that failed.
    virtual bool Launch(const std::string& url) = 0;
    /// Told of every refused link, after it was logged.
    virtual void OnRefused(const std::string& /*url*/) {}
};

}  // namespace engine
