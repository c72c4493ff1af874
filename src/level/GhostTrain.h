#pragma once
// The ghost of the player's fastest run of this level: a see-through train that
// drives that run on the route, step for step with the clock of this run, and a
// read-out of how far ahead (−) or behind (+) of it the player is, in seconds
// ("Ghost −3.2 s"): the time the player took to where the front is now, less the
// time the best run took to the same place.
//
// It drives the recorded way (the front's metres along the route every few fixed
// steps) rather than simulating a second train: it has no physics and no
// colliders, touches nothing and moves nothing, and what it shows cannot change
// this run. It fades out where it and the player's train stand together, and
// keeps to its end of the way once the best run has arrived. It is not there in
// a replay, without a recorded run, or while the player's setting hides it (its
// model is then destroyed when the level starts).

#include <optional>
#include <vector>

#include "level/RunRecording.h"
#include "level/TrackPath.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RunRecorder;
class StationStop;

class GhostTrain : public engine::Component {
public:
    /// Metres between the two fronts under which the ghost is not drawn, and over
    /// which it is fully drawn.
    static constexpr float kHiddenWithin = 3.0f;
    static constexpr float kShownFrom = 15.0f;
    /// The ghost's alpha when fully drawn.
    static constexpr float kAlpha = 0.45f;

    // ---- scene data ----
    /// The best run it drives.
    std::optional<RunRecording> run;
    /// The route the way is measured along.
    TrackPath route;
    /// The model: one object per car (its origin on the rails under the car's
    /// centre) and the metres from the front back to each car's centre.
    engine::GameObject* model = nullptr;
    std::vector<engine::Transform*> cars;
    std::vector<float> carsBehindFront;
    /// The renderers of the model, faded together.
    std::vector<engine::MeshRenderer*> shells;
    engine::Vec3 tint{0.62f, 0.84f, 1.0f};
    /// This run's clock and the player's front.
    engine::Ref<RunRecorder> recorder;
    engine::Ref<StationStop> stop;
    /// The read-out and its panel.
    engine::GameObject* panel = nullptr;
    engine::Text* readout = nullptr;
    engine::Vec4 ahead{0.45f, 0.95f, 0.50f, 1.0f};
    engine::Vec4 behind{1.0f, 0.55f, 0.45f, 1.0f};

    /// Seconds the player is behind the best run at the front `front` metres along
    /// the route after `seconds` of this run (negative: ahead), or nothing where the
    /// best run never came.
    std::optional<double> Gap(float front, double seconds) const;

    void Start() override;
    void LateUpdate() override;

private:
    void Place(float front);
    void Fade(float alpha);
    void ShowGap();

    bool on_ = false;
    float alpha_ = -1.0f;
};

}  // namespace game
