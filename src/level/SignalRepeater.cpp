/*
 * Follows the train's front along the sorted signals and drives the repeater and the red warning
 * from the next one. Update moves the cursor next_ forwards or back to match the front, counting
 * reds on the way, then hands that signal to Show. Show sets the widgets and keeps the warning in
 * redNear_. Early exits hide everything but leave the cursor where it was.
 */
#include "level/SignalRepeater.h"

#include <algorithm>
#include <cmath>

#include "core/RunState.h"
#include "level/ReadOut.h"
#include "level/RunRecord.h"
#include "level/SignalManager.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using ReadOut::SetShown;

// At 20 m/s with brakeSeconds 2.66 this is 40 + 12 + 53.2 = 105.2 metres.
float SignalRepeater::WarningDistance(float speed) const {
    return kWarningMargin + speed * kReactionSeconds + speed * brakeSeconds;
}

std::string SignalRepeater::Line(bool red, float metres) {
    if (!red) return "Signal GREEN";
    return "Signal RED " + ReadOut::Metres(metres);
}

void SignalRepeater::Update() {
    const TrainController* controls = controller.Get();
    const engine::Rigidbody* body = ReadOut::TrainBody();
    if (body == nullptr || map == nullptr || RunState::IsGameOver() || (controls != nullptr && controls->IsPopUpShown())) {
        Show(nullptr, 0.0f, 0.0f);
        return;
    }
    const RouteMap::Where where = map->Locate(body->Position());
    if (!where.onRoute) {
        Show(nullptr, 0.0f, 0.0f);
        return;
    }
    const float front = where.along + locomotiveHalfLength;
    // Each signal left behind while red is a red signal passed.
    while (next_ < signals.size() && front >= signals[next_].at) {
        // The lamp is read as the cursor passes, so turning green later doesn't undo the count.
        const SignalManager* s = signals[next_].signal;
        if (s != nullptr && s->IsRed()) {
            if (RunRecord* record = RunRecord::instance.Get()) ++record->redSignalsPassed;
        }
        ++next_;
    }
    // Backing away past a signal brings it ahead again.
    while (next_ > 0 && front < signals[next_ - 1].at) --next_;
    const Signal* next = next_ < signals.size() ? &signals[next_] : nullptr;
    Show(next, next != nullptr ? next->at - front : 0.0f, glm::length(body->Velocity()));
}

void SignalRepeater::Show(const Signal* next, float toNext, float speed) {
    const bool red = next != nullptr && next->signal != nullptr && next->signal->IsRed();
    const float warning = WarningDistance(speed);
    const bool shown = next != nullptr && toNext <= std::max(kShowFrom, warning);
    SetShown(panel, shown);
    if (shown) {
        if (text != nullptr) text->SetText(Line(red, toNext));
        if (lamp != nullptr) lamp->SetColour(red ? this->red : green);
    }
    // Once shown, the warning stays while the train waits short of the signal.
    redNear_ = red && (toNext <= warning || (hint != nullptr && hint->ActiveSelf()));
    // The hint's own active state is read back next frame. Braking from 20 to 10 m/s shrinks the
    // warning distance from 105.2 to 72.6 metres, which would otherwise drop the warning at 90
    // metres.
    SetShown(hint, redNear_);
}

}  // namespace game
