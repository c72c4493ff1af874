#pragma once
// A notification that an ads backend sends (a completed rewarded video) and game
// components listen to; listeners bound to an owner end when it is destroyed.

#include "platform/core/Signal.h"

namespace engine {

class AdsNotification : public Signal<> {
public:
    /// Calls every live listener once, in the order they were added.
    void Send() { Invoke(); }
};

}  // namespace engine
