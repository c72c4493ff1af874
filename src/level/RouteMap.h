#pragma once
// The lines of a driving level as the driver's read-outs see them: the route to
// the end station (the main line, or the main line up to the end station's
// branch and then the branch) and every other line the train can run onto (the
// branches that end at a buffer stop, and the main line past the end station's
// branch), each from where it leaves the route to where it ends. Lengths in metres.

#include <memory>
#include <string>
#include <vector>

#include "level/TrackPath.h"
#include "platform/core/Math.h"

namespace game {

struct RouteMap {
    /// Metres off the route's centre line within which a train counts as on it
    /// (where a branch leaves, both lines are this near for the first metres).
    static constexpr float kOnLine = 1.5f;

    struct Line {
        std::string name;
        TrackPath path;  ///< from where it leaves the route; it ends at its buffer stop
    };
    TrackPath route;
    std::vector<Line> others;

    /// Where a point (the locomotive body's centre) is.
    struct Where {
        float along = 0.0f;  ///< metres along the route of its nearest point
        bool onRoute = true;
        /// Off the route: the line it is on and the metres from the point to that line's end.
        const Line* line = nullptr;
        float lineLeft = 0.0f;
    };
    /// On the route unless the point is more than kOnLine off it and another line
    /// lies nearer (a train off every line still counts as on the route).
    /// The same point again gives the answer it gave last (the read-outs of a frame all
    /// ask where the locomotive is); the lines are not changed once the map is in use.
    Where Locate(const engine::Vec3& point) const;

    /// The point Locate saw last and its answer; a copied map starts without one.
    struct LastPlace {
        LastPlace() = default;
        LastPlace(const LastPlace&) {}
        LastPlace& operator=(const LastPlace&) {
            known = false;
            return *this;
        }
        bool known = false;
        engine::Vec3 point{0.0f};
        Where where;
    };
    mutable LastPlace last;

    /// Where the point is, worked out.
    Where Find(const engine::Vec3& point) const;
};

using RouteMapPtr = std::shared_ptr<const RouteMap>;

}  // namespace game
