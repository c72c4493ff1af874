#pragma once
// The toy-train level's pause panel: "Resume", "Retry" (the level again),
// "Home" (the menu), "MgBtn" (the configuration's cross-promotion, when it has
// one); other names do nothing. Leaving clears the pause and the time scale.

#include <string>

#include "platform/core/Component.h"

namespace game {

class PauseScreenScript : public engine::Component {
public:
    void OnButtonClick(const std::string& BtnName);
};

}  // namespace game
