#pragma once
// The toy railway's centre lines, exact to the arc: each line is a chain of
// straights and circular curves on the table (y = 0), and the lines join into a
// network in which a line ends in another line, in a switch whose set route
// decides which of two lines follows, or in a buffer stop.
//
// The board lies in the table's plane with x to the right and z away from the
// player (up the screen). Headings are in radians, 0 towards +x and π/2
// towards +z; a positive curve turns left (anticlockwise seen from above).
// Distances are table units.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {

struct ToyPose {
    engine::Vec3 position{0.0f};
    float heading = 0.0f;

    engine::Vec3 Forward() const;
    /// Unit vector to the left of the heading.
    engine::Vec3 Left() const;
    /// The rotation that turns a car's +z (its front) along the heading.
    engine::Quat Rotation() const;
};

class ToyLine {
public:
    explicit ToyLine(const ToyPose& start = ToyPose{}) : start_(start), end_(start) {}

    ToyLine& Straight(float length);
    /// `degrees` of a circle of `radius` (positive: left).
    ToyLine& Curve(float degrees, float radius);

    float Length() const { return length_; }
    const ToyPose& Start() const { return start_; }
    const ToyPose& End() const { return end_; }
    /// The pose `s` along the line; before its start and past its end the line
    /// goes on straight.
    ToyPose PoseAt(float s) const;
    /// The distance along the line of the point nearest `p` (horizontally),
    /// clamped to the line, with the horizontal distance to it in `offset`.
    float Project(const engine::Vec3& p, float* offset = nullptr) const;
    /// Points every `step` units from `from` to `to` along the line (both ends included).
    std::vector<engine::Vec3> Points(float from, float to, float step) const;

private:
    struct Segment {
        ToyPose start;
        float from = 0.0f;       ///< distance along the line where it starts
        float length = 0.0f;
        float curvature = 0.0f;  ///< 1 / radius, positive turning left; 0 straight
        ToyPose At(float u) const;
    };
    ToyPose start_;
    ToyPose end_;
    float length_ = 0.0f;
    std::vector<Segment> segments_;
};

/// The lines of one board and how they join.
struct ToyNetwork {
    enum class EndKind { Line, Switch, Buffer };
    struct Line {
        std::string id;
        ToyLine path;
        EndKind end = EndKind::Buffer;
        int next = -1;    ///< the following line (EndKind::Line)
        int sw = -1;      ///< the switch it runs into (EndKind::Switch)
        int previous = -1;  ///< the line it comes from, −1 for a line that starts free (at a spawn)
        /// A buffer-stop line that leaves the board through a tunnel instead (its
        /// trains are gone at the finish before they reach its end).
        bool exit = false;
    };
    struct Switch {
        std::string name;  ///< "Switch1", …
        int trunk = -1;
        int route1 = -1;
        int route2 = -1;
    };

    std::vector<Line> lines;
    std::vector<Switch> switches;

    int FindLine(const std::string& id) const;
    /// The line that follows `line` when switch routes are `routes` (1 or 2 per
    /// switch); −1 at a buffer stop.
    int Following(int line, const std::vector<int>& routes) const;
};

}  // namespace game
