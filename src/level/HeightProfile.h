#pragma once
// How a line climbs and falls: its grade changes at given distances along it,
// each change eased in over a vertical curve (the grade turns evenly over
// radius × |change| metres centred on the change), and the height is the sum of
// the grades driven so far. A line without changes is level at its start's height.
//
// Distances are metres along the line, measured across the ground (the layout's
// own metres: a 3 % grade makes the way on the rails 0.045 % longer); heights
// are metres above the line's start; grades are rise per metre (0.03 is 3 %,
// negative falls).

#include <cstddef>
#include <vector>

namespace game {

class HeightProfile {
public:
    /// From `from` metres on, the line climbs `grade` per metre (until the next change).
    struct Change {
        float from = 0.0f;
        float grade = 0.0f;
    };
    /// The radius of the vertical curves when the level names none, metres.
    static constexpr float kDefaultCurveRadius = 2000.0f;

    HeightProfile() = default;
    /// Changes in order of `from`, each vertical curve clear of the next (the
    /// level reader checks both).
    HeightProfile(std::vector<Change> changes, float curveRadius = kDefaultCurveRadius);

    /// No change of grade at all: level everywhere.
    bool Flat() const { return changes_.empty(); }
    const std::vector<Change>& Changes() const { return changes_; }
    float CurveRadius() const { return radius_; }

    /// Metres over which change `index` eases the grade in (its vertical curve).
    float CurveLength(size_t index) const;
    /// Where change `index`'s vertical curve begins and ends, metres along the line.
    float CurveStart(size_t index) const;
    float CurveEnd(size_t index) const;

    /// Height `distance` metres along the line (0 at and before its start).
    float Height(float distance) const;
    /// Grade there.
    float Grade(float distance) const;
    /// Whether the line is level (no grade, no vertical curve) from `from` to `to` metres.
    bool LevelBetween(float from, float to) const;
    /// The lowest and highest heights of the line up to `length` metres.
    float Lowest(float length) const;
    float Highest(float length) const;

private:
    /// The ends of the line and where its grade turns through 0.
    std::vector<float> TurningPoints(float length) const;

    std::vector<Change> changes_;
    float radius_ = kDefaultCurveRadius;
};

}  // namespace game
