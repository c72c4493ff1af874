#pragma once
// The events widgets fire (click, value changed): owner-bound signals.

#include "platform/core/Signal.h"

namespace engine {

template <typename... Args>
using UiEvent = Signal<Args...>;

}  // namespace engine
