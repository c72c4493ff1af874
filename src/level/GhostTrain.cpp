/*
 * Moves a model along a recorded run and shows the player's time difference to it. Start decides
 * once whether the ghost takes part; after that LateUpdate turns the recorder's step count into a
 * recorded front, Place poses and fades the cars there, and ShowGap writes the read-out.
 * LateUpdate uses run and recorder unchecked, relying on on_ being set only when both were
 * present.
 */
#include "level/GhostTrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DrivingRecords.h"
#include "core/RunState.h"
#include "core/SaveData.h"
#include "level/RunRecorder.h"
#include "level/StationStop.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

constexpr double kStepSeconds = engine::FrameClock::kFixedDeltaTime;

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

std::optional<double> GhostTrain::Gap(float front, double seconds) const {
    if (!run) return std::nullopt;
    const std::optional<double> step = run->StepAt(front);
    if (!step) return std::nullopt;
    // The recording counts in steps, so they are turned into seconds first. If a step were 0.02 s,
    // step 500 would be 10 s, and a player there after 12 s gets +2, behind.
    return seconds - *step * kStepSeconds;
}

void GhostTrain::Start() {
    const RunRecorder* r = recorder.Get();
    on_ = run.has_value() && !run->way.empty() && r != nullptr && !r->Replaying() &&
          DrivingRecords::GhostShown(SaveData::Of(GetEngine()));
    SetActive(panel, on_);
    // Not shown in this run: the model goes, so that the scene is the one a run without a best run has.
    if (!on_ && model != nullptr) {
        // cars and shells point into the model, so they are emptied along with it.
        engine::Destroy(model);
        model = nullptr;
        cars.clear();
        shells.clear();
    }
}

void GhostTrain::LateUpdate() {
    if (!on_) {
        SetActive(panel, false);
        return;
    }
    const double steps = static_cast<double>(recorder->Steps());
    Place(run->FrontAt(steps));
    ShowGap();
}

void GhostTrain::Place(float front) {
    for (size_t i = 0; i < cars.size() && i < carsBehindFront.size(); ++i) {
        if (cars[i] == nullptr) continue;
        const TrackPose pose = route.PoseAt(front - carsBehindFront[i]);
        cars[i]->SetPositionAndRotation(pose.position, pose.Rotation());
    }
    // Where the two trains stand together, the ghost gives way.
    const StationStop* s = stop.Get();
    // Without a stop to measure from, the ghost counts as far enough away to be fully drawn. At 9
    // m apart the factor is (9 - 3) / (15 - 3) = 0.5, which gives an alpha of 0.225.
    const float apart = s != nullptr ? std::fabs(front - s->Front()) : kShownFrom;
    Fade(kAlpha * std::clamp((apart - kHiddenWithin) / (kShownFrom - kHiddenWithin), 0.0f, 1.0f));
}

void GhostTrain::Fade(float alpha) {
    // alpha_ starts at -1, a value Place never asks for, so the first call always reaches the
    // renderers and cars. Later calls do work only when the alpha changes.
    if (alpha == alpha_) return;
    alpha_ = alpha;
    for (engine::MeshRenderer* shell : shells) {
        if (shell != nullptr) shell->SetColour(engine::Vec4(tint, alpha));
    }
    for (engine::Transform* car : cars) {
        if (car != nullptr) SetActive(&car->GetGameObject(), alpha > 0.0f);
    }
}

void GhostTrain::ShowGap() {
    const StationStop* s = stop.Get();
    std::optional<double> gap;
    if (s != nullptr && !s->OffRoute() && !RunState::IsGameOver()) gap = Gap(s->Front(), recorder->RunSeconds());
    SetActive(panel, gap.has_value());
    if (!gap || readout == nullptr) return;
    // Tenths, rounded: a minus when ahead, a plus when behind.
    const long tenths = std::lround(*gap * 10.0);
    char figure[32];
    // The sign is written separately because whole-number division would lose it: -0.4 s is -4
    // tenths, and -4 / 10 is 0. A gap that rounds to zero gets no sign and the ahead colour.
    std::snprintf(figure, sizeof figure, "%ld.%ld s", std::labs(tenths) / 10, std::labs(tenths) % 10);
    readout->SetText(std::string("Ghost ") + (tenths < 0 ? "-" : (tenths > 0 ? "+" : "")) + figure);
    readout->SetColour(tenths <= 0 ? ahead : behind);
}

}  // namespace game
