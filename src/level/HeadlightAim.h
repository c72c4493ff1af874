#pragma once
// Aims a train's headlight along the line it runs on: at the point kAimAhead
// metres ahead on that line, and lays the beam's ground path along the line
// (a point every kPathStep metres out to the headlight's reach), so that where
// the track curves the lit stretch bends with it instead of lighting the field
// straight ahead. Only the light is aimed (its target and ground path); the
// headlight's object does not turn. Does nothing while the light is off.
//
// The line followed is the nearest one within kNearLine metres of the lamp; it
// is kept while the lamp stays within kKeepLine of it, so that where two lines
// run side by side at a junction the beam does not swing between them.

#include <memory>
#include <vector>

#include "level/TrackPath.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Light;
}  // namespace engine

namespace game {

class HeadlightAim : public engine::Component {
public:
    static constexpr float kAimAhead = 30.0f;  ///< metres along the line
    static constexpr float kPathStart = 3.0f;  ///< metres ahead of the lamp where the ground path begins
    static constexpr float kPathStep = 5.0f;   ///< metres between its points
    static constexpr float kNearLine = 4.0f;
    static constexpr float kKeepLine = 2.5f;

    engine::Ref<engine::Light> light;
    /// The lines the train can run on (scene data).
    std::shared_ptr<const std::vector<TrackPath>> lines;
    /// Height of the surface the beam lies on (the top of the ballast), metres.
    float groundHeight = 0.0f;

    void LateUpdate() override;

private:
    /// The line to follow from `lamp`, or null when none is near.
    const TrackPath* LineNear(const engine::Vec3& lamp);

    const TrackPath* line_ = nullptr;
    std::vector<engine::Vec3> path_;
};

}  // namespace game
