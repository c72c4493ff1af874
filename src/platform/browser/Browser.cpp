/*
 * Decides whether a link may leave the game and, if so, passes it to the subclass. Open runs
 * IsAllowedLink first and calls Launch only for links that pass; a refused link is logged in
 * shortened form and then given to OnRefused, while a failed Launch is only logged.
 */
#include "platform/browser/Browser.h"

#include <cctype>

#include "platform/core/Log.h"

namespace engine {

namespace {

// `prefix` must be lower case, since only `text` is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

/// A link shown in the log: short, and without characters that could break the line.
std::string Printable(std::string_view url) {
    constexpr size_t kShown = 200;
    std::string out;
    for (char c : url.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > kShown) out += "...";
    return out;
}

}  // namespace

bool Browser::IsAllowedLink(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size()) return false;
    const char first = url[rest];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
    // Checks the whole link, not just the host; bytes from 0x80 up pass.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Browser::Open(const std::string& url) {
    if (!IsAllowedLink(url)) {
        LogWarning("browser: refused to open '" + Printable(url) + "': only http and https links are opened");
        OnRefused(url);
        return false;
    }
    if (!Launch(url)) {
        LogWarning("browser: could not open '" + Printable(url) + "'");
        return false;
    }
    return true;
}

}  // namespace engine
