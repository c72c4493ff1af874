/*
 * Places a point on the route or on one of the other lines, remembering the last answer so that
 * repeated queries in a frame skip the search.
 */
#include "level/RouteMap.h"

#include <cstring>

namespace game {

RouteMap::Where RouteMap::Locate(const engine::Vec3& point) const {
    // The same bits (-0 and 0 count as two points) give the same answer.
    if (last.known && std::memcmp(&last.point, &point, sizeof point) == 0) return last.where;
    last.known = true;
    last.point = point;
    last.where = Find(point);
    return last.where;
}

RouteMap::Where RouteMap::Find(const engine::Vec3& point) const {
    Where where;
    const TrackPath::Closest onRoute = route.ClosestTo(point);
    where.along = onRoute.along;
    if (onRoute.distance <= kOnLine) return where;
    // The search starts from the route's own distance and tightens with each hit, so a line must
    // beat the route and the lines before it.
    float nearest = onRoute.distance;
    for (const Line& l : others) {
        const std::optional<TrackPath::Closest> closest = l.path.ClosestWithin(point, nearest);
        if (!closest) continue;
        nearest = closest->distance;
        where.onRoute = false;
        where.line = &l;
        where.lineLeft = l.path.Length() - closest->along;
    }
    return where;
}

}  // namespace game
