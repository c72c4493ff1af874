#pragma once
// A push button. Events, in order: pressed when a finger goes down on it,
// released when that finger lifts or is cancelled (wherever it is then) or when
// the button goes away under it (deactivated or disabled while held), and
// clicked after the release when the finger lifted inside the touch area, or
// where it went down (a tap on a button that moved under the finger, as on a
// card that grows in, still acts). A finger that slides off and lifts elsewhere
// releases without a click. A button that is not interactable still takes the
// touch but fires nothing.

#include <functional>
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    /// Screen pixels a finger may stray between down and up and still tap.
    static constexpr float kTapSlop = 12.0f;

    UiEvent<>& OnPressed() { return pressedEvent_; }
    UiEvent<>& OnReleased() { return releasedEvent_; }
    UiEvent<>& OnClick() { return clickEvent_; }

    /// Binds the click to `handler(argument)`: the button passes its text to the
    /// screen's one handler. By convention the button's object is named after
    /// `argument`. `owner` (the handler's component) ends the binding when it dies.
    int BindClick(std::function<void(const std::string&)> handler, std::string argument,
                  const Object* owner = nullptr);
    /// The text passed by the last BindClick ("" when none).
    const std::string& Argument() const { return argument_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(const PointerEvent& e) override;

protected:
    void ReleaseHeld() override { releasedEvent_.Invoke(); }

private:
    UiEvent<> pressedEvent_;
    UiEvent<> releasedEvent_;
    UiEvent<> clickEvent_;
    std::string argument_;
};

}  // namespace engine
