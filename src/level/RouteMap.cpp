#include "level/RouteMap.h"

namespace game {

RouteMap::Where RouteMap::Locate(const engine::Vec3& point) const {
    Where where;
    const TrackPath::Closest onRoute = route.ClosestTo(point);
    where.along = onRoute.along;
    if (onRoute.distance <= kOnLine) return where;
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
