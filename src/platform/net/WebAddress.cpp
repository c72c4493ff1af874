/*
 * Judges an address by its text alone: first every byte, then the scheme, then the character that
 * follows it.
 */
#include "platform/net/WebAddress.h"

#include <cctype>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    size_t rest = 0;
    if (StartsWithNoCase(address, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow: not empty, not straight into the path, query or fragment.
    return rest < address.size() && address[rest] != '/' && address[rest] != '?' && address[rest] != '#';
}

}  // namespace engine
