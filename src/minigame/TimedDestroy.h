#pragma once
// Removes its object a number of game seconds after it was created (the crash's
// explosion). The delay follows the global time scale.

#include "platform/core/Component.h"

namespace game {

class TimedDestroy : public engine::Component {
public:
    explicit TimedDestroy(double seconds) : seconds_(seconds) {}
    void Awake() override;

private:
    double seconds_;
};

}  // namespace game
