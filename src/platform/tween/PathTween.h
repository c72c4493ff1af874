#pragma once
// Moves an object along a path of points (straight or curved, optionally closed),
// optionally turning it to face along the path. The path is anchored at the
// object: when the tween first begins, its first point is put where the object
// stands. The tween can play only the part between two of its points, at the
// pace of the whole path.

#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Axes.h"
#include "platform/tween/PathSpline.h"
#include "platform/tween/Tween.h"

namespace engine {

class Transform;

/// How a path tween moves; fill the fields you need.
struct PathTweenOptions {
    std::vector<Vec3> points;         ///< at least two; world or local coordinates by `local`
    PathType type = PathType::Curved;
    bool closed = false;              ///< adds a segment from the last point back to the first
    bool local = false;               ///< drive the local position (and rotation) instead of the world one
    bool orientToPath = false;        ///< face along the path
    float lookAhead = 0.0f;           ///< how far ahead to look when oriented, as a share of the path length
    Axes lockRotation = Axes::None;   ///< rotation axes kept as they are while oriented
    Axes lockPosition = Axes::None;   ///< position axes the tween leaves unchanged
    bool speedBased = false;          ///< `value` is units per second (always linear); else seconds for the path
    double value = 1.0;               ///< seconds for the whole path, or units per second
};

class PathTween final : public Tween {
public:
    PathTween(GameObject& target, PathTweenOptions options, const TweenParams& params);

    const PathSpline& Spline() const { return spline_; }
    const PathTweenOptions& Options() const { return options_; }
    /// Seconds the whole path takes (at time scale 1).
    double FullDuration() const;
    double RunDuration() const override;

    /// Plays only the part from point `from` to point `to` (−1 as `from` is the first
    /// point, −1 as `to` the end of the path, after the closing segment when there is
    /// one) and returns the flag set when that part completes. The part lasts the full
    /// duration times its share of the path length; the easing spans the part. On a
    /// killed tween nothing moves and the returned flag is never set.
    Completion PlayPart(int from, int to);
    /// Plays the whole path again.
    Completion PlayWhole() { return PlayPart(-1, -1); }
    /// Puts the object at point `index` (−1: the end of the path) without playing,
    /// on the axes the tween drives. Nothing happens on a killed tween.
    void SnapToPoint(int index);
    int PartFrom() const { return partFrom_; }
    int PartTo() const { return partTo_; }

protected:
    void OnBegin() override;
    void Apply(float progress) override;

private:
    float PartStartLength() const;
    float PartEndLength() const;
    void Orient(Transform& t, const Vec3& position, float s);
    void PlaceAt(float s);

    PathTweenOptions options_;
    PathSpline spline_;
    int partFrom_ = -1;
    int partTo_ = -1;
};

}  // namespace engine
