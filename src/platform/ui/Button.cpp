/*
 * Turns a pointer's down, up and cancel into pressed, released and click events, on top of the
 * press state kept by Selectable. Up and cancel read that state before calling the base.
 */
#include "platform/ui/Button.h"

#include <memory>

namespace engine {

int Button::BindClick(std::function<void(const std::string&)> handler, std::string argument, const Object* owner) {
    argument_ = argument;
    return clickEvent_.AddListener(
        [handler = std::move(handler), argument = std::move(argument)]() {
            if (handler) handler(argument);
        },
        owner);
}

void Button::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (pressActive_) pressedEvent_.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
    const bool wasActive = pressActive_ && pressed_;
    Selectable::OnPointerUp(e);
    pressActive_ = false;
    if (!wasActive) return;
    // The weak token can be checked after the button is gone, when its members cannot.
    const std::weak_ptr<char> alive = AliveToken();
    releasedEvent_.Invoke();
    if (alive.expired()) return;  // a release handler destroyed the button
    // A lift 9 px across and 12 px down is 15 px away, beyond the slop, so only `pointerInside_`
    // can make it a click.
    const bool tapped = glm::length(e.position - e.pressPosition) <= kTapSlop;
    if ((pointerInside_ || tapped) && IsInteractableInHierarchy()) clickEvent_.Invoke();
}

void Button::OnPointerCancel(const PointerEvent& e) {
    const bool wasActive = pressActive_ && pressed_;
    Selectable::OnPointerCancel(e);
    pressActive_ = false;
    if (wasActive) releasedEvent_.Invoke();
}

}  // namespace engine
