/*
 * Turns key names into Key values and back, with a table for the named keys and offset arithmetic
 * for letters, digits and function keys. Both directions count from Key::A, Key::Digit0 and
 * Key::F1, so those runs of the enum must stay contiguous and in order. A name that fits nothing
 * gives no value, and a key outside the table and the runs gives "unknown".
 */
#include "platform/input/Key.h"

#include <cctype>

namespace engine {

namespace {
struct Named {
    const char* name;
    Key key;
};
// KeyName returns the first row that matches, so "back" has to stay ahead of "escape" to remain
// the name of Key::Back.
constexpr Named kNamed[] = {
    {"back", Key::Back},   {"escape", Key::Back}, {"enter", Key::Enter}, {"space", Key::Space},
    {"tab", Key::Tab},     {"backspace", Key::Backspace}, {"left", Key::Left}, {"right", Key::Right},
    {"up", Key::Up},       {"down", Key::Down},
};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const Named& n : kNamed) {
        if (lower == n.name) return n.key;
    }
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (lower[0] - '0'));
    }
    if (lower.size() >= 2 && lower[0] == 'f') {
        const std::string digits = lower.substr(1);
        // stoi sees only one or two digits here, so it cannot throw. "f12" gives F1 + 11, "f05"
        // gives F5, and "f0" and "f13" end with no value.
        if (digits.size() <= 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
            (digits.size() == 1 || std::isdigit(static_cast<unsigned char>(digits[1])))) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        }
    }
    return std::nullopt;
}

std::string KeyName(Key key) {
    for (const Named& n : kNamed) {
        if (n.key == key) return n.name;
    }
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        return std::string(1, static_cast<char>('a' + (k - static_cast<int>(Key::A))));
    }
    if (k >= static_cast<int>(Key::Digit0) && k <= static_cast<int>(Key::Digit9)) {
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
    }
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
        std::string name = "f";
        name += std::to_string(k - static_cast<int>(Key::F1) + 1);
        return name;
    }
    return "unknown";
}

}  // namespace engine
