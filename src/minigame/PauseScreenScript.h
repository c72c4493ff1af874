#pragma once
// The toy-train level's pause panel: "Resume", "Retry" (the level again),
// "Home" (the menu); "MgBtn" and other names do nothing.

#include <string>

#include "platform/core/Component.h"

namespace game {

class PauseScreenScript : public engine::Component {
public:
    void OnButtonClick(const std::string& BtnName);
};

}  // namespace game
