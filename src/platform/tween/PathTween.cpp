/*
 * Drives an object along a PathSpline by arc length. The part indices select a start and end
 * length, Apply blends between them, and PlaceAt writes the position and, when rotation is driven,
 * passes on to Orient. Durations are derived from the same lengths, so a part keeps the pace of
 * the whole path. Beginning the tween may replace the first point and rebuild the spline, which
 * changes those lengths.
 */
#include "platform/tween/PathTween.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"

namespace engine {

namespace {

/// Smallest look-ahead used for orientation, as a share of the path.
constexpr float kMinLookAhead = 1e-3f;
// Below this distance the object counts as standing on the first point, and OnBegin skips
// rebuilding the spline.
constexpr float kAnchorTolerance = 1e-5f;

std::uint32_t PathChannels(const PathTweenOptions& o) {
    std::uint32_t c = kChannelNone;
    if (!HasAxis(o.lockPosition, Axes::X)) c |= kChannelPositionX;
    if (!HasAxis(o.lockPosition, Axes::Y)) c |= kChannelPositionY;
    if (!HasAxis(o.lockPosition, Axes::Z)) c |= kChannelPositionZ;
    if (o.orientToPath) c |= kChannelRotation;
    return c;
}

}  // namespace

PathTween::PathTween(GameObject& target, PathTweenOptions options, const TweenParams& params)
    : Tween(target, params), options_(std::move(options)) {
    // An easing curve would vary the speed, so a speed-based tween overrides whatever ease the
    // parameters set.
    if (options_.speedBased) SetEase(Ease::Linear);
    spline_ = PathSpline(options_.points, options_.type, options_.closed);
    SetChannels(PathChannels(options_));
}

double PathTween::FullDuration() const {
    if (!options_.speedBased) return options_.value < 0.0 ? 0.0 : options_.value;
    // A speed of zero or less never arrives, hence an infinite duration rather than a division by
    // zero.
    if (options_.value <= 0.0) return std::numeric_limits<double>::infinity();
    return spline_.Length() / options_.value;
}

// A negative start means length 0, whereas LengthAtPoint maps negative indices to the full length,
// so it needs its own case.
float PathTween::PartStartLength() const { return partFrom_ < 0 ? 0.0f : spline_.LengthAtPoint(partFrom_); }

float PathTween::PartEndLength() const { return spline_.LengthAtPoint(partTo_); }

// Scales the full duration by the part's share of the length: on a path of length 10 lasting 4
// seconds, a part from length 2 to 7 takes 2 seconds. The absolute value covers parts played
// backwards. The early zero returns avoid dividing by an empty length and multiplying an infinite
// duration by zero.
double PathTween::RunDuration() const {
    const float total = spline_.Length();
    if (total <= 0.0f) return 0.0;
    const double share =
        std::fabs(static_cast<double>(PartEndLength()) - static_cast<double>(PartStartLength())) / total;
    if (share <= 0.0) return 0.0;
    return FullDuration() * share;
}

Completion PathTween::PlayPart(int from, int to) {
    if (!IsAlive()) return MakeCompletion();
    // The bounds are stored before Restart so that the new run uses them. `from` may lie after
    // `to`; Apply then moves back along the path.
    partFrom_ = from < 0 ? -1 : from;
    partTo_ = to < 0 ? -1 : to;
    Restart();
    return WaitForCompletion();
}

void PathTween::OnBegin() {
    if (spline_.PointCount() == 0) return;
    const Transform& t = Target()->GetTransform();
    const Vec3 here = options_.local ? t.LocalPosition() : t.Position();
    if (glm::length(here - options_.points[0]) <= kAnchorTolerance) return;
    // On a closed path this also moves the end of the closing segment, since it returns to the
    // first point.
    options_.points[0] = here;
    spline_ = PathSpline(options_.points, options_.type, options_.closed);
}

// Here a negative index means the end of the path, unlike `from` in PlayPart. The stored part is
// left unchanged.
void PathTween::SnapToPoint(int index) {
    if (!IsAlive()) return;
    PlaceAt(spline_.LengthAtPoint(index));
}

void PathTween::Apply(float progress) {
    const float s0 = PartStartLength();
    const float s1 = PartEndLength();
    PlaceAt(s0 + (s1 - s0) * progress);
}

void PathTween::PlaceAt(float s) {
    if (spline_.PointCount() == 0) return;
    const Vec3 point = spline_.PointAtLength(s);
    Transform& t = Target()->GetTransform();
    Vec3 p = options_.local ? t.LocalPosition() : t.Position();
    const std::uint32_t c = Channels();
    if ((c & kChannelPositionX) != 0) p.x = point.x;
    if ((c & kChannelPositionY) != 0) p.y = point.y;
    if ((c & kChannelPositionZ) != 0) p.z = point.z;
    if (options_.local) {
        t.SetLocalPosition(p);
    } else {
        t.SetPosition(p);
    }
    // Orient receives the point on the path, not p, so locked position axes don't skew the
    // heading.
    if ((c & kChannelRotation) != 0) Orient(t, point, s);
}

void PathTween::Orient(Transform& t, const Vec3& position, float s) {
    const float total = spline_.Length();
    if (total <= 0.0f) return;
    // The minimum keeps the look point apart from the object when lookAhead is 0. With a length of
    // 20 and lookAhead 0.05, it lies 1 unit ahead.
    const float ahead = std::max(options_.lookAhead, kMinLookAhead) * total;
    Vec3 direction;
    if (options_.closed) {
        // Wraps past the closing point: on a length of 20, s = 19.5 looking 1 ahead aims at 0.5.
        const float target = std::fmod(s + ahead, total);
        direction = spline_.PointAtLength(target) - position;
    } else if (s + ahead <= total) {
        direction = spline_.PointAtLength(s + ahead) - position;
    } else {
        // At the end of an open path: keep the heading of the last stretch.
        direction = position - spline_.PointAtLength(total - ahead);
    }
    // Too short to define a heading, so the rotation stays as it was.
    if (glm::length(direction) < 1e-6f) return;
    const Quat look = QuatLookRotation(direction);
    const bool local = options_.local;
    if (options_.lockRotation == Axes::None) {
        if (local) {
            t.SetLocalRotation(look);
        } else {
            t.SetRotation(look);
        }
        return;
    }
    // Locked axes take the object's current angles, in the same space as the one written below;
    // the rest come from the look rotation.
    const Vec3 current = local ? t.LocalEulerAngles() : t.EulerAngles();
    Vec3 wanted = EulerDegreesFromQuat(look);
    for (int i = 0; i < 3; ++i) {
        if (HasAxisIndex(options_.lockRotation, i)) wanted[i] = current[i];
    }
    if (local) {
        t.SetLocalEulerAngles(wanted);
    } else {
        t.SetEulerAngles(wanted);
    }
}

}  // namespace engine
