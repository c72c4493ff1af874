#pragma once
// The toy-train level's fail panel: when it first shows, normal speed again and
// 10 points per arrived train; "Retry" (the level again), "Home" (the menu),
// "MgBtn" (the cross-promotion, when there is one); other names do nothing.

#include <string>

#include "platform/core/Component.h"

namespace game {

class LevelFailScript : public engine::Component {
public:
    static constexpr int kPointsPerTrain = 10;

    void OnButtonClick(const std::string& BtnName);
    /// Shows a full-screen ad when one is ready (offered to the scene).
    void ShowAd();

    void OnEnable() override;

private:
    bool shown_ = false;
};

}  // namespace game
