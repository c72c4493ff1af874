#pragma once
// The game's own name, as the title screen, the window and the web page show it.

namespace game {

inline constexpr const char* kGameTitle = "Copperwhistle";

}  // namespace game
