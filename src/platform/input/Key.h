#pragma once
// Keys the game can react to. Escape on a desktop and Back on Android are both
// the back key.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key {
    Unknown,
    Back,
    Enter,
    Space,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// "back" (or "escape"), "enter", "space", "tab", "backspace", "left", "right",
/// "up", "down", "a"–"z", "0"–"9", "f1"–"f12"; case-insensitive.
std::optional<Key> KeyFromName(std::string_view name);
/// The name KeyFromName reads ("back", "a", "f1"...); "unknown" for Key::Unknown.
std::string KeyName(Key key);

}  // namespace engine
