#include "level/RouteMap.h"

namespace game {

RouteMap::Where RouteMap::Locate(const engine::Vec3& point) const {
    Where where;
    where.along = route.Project(point);
    const float offRoute = route.DistanceTo(point);
    if (offRoute <= kOnLine) return where;
    float nearest = offRoute;
    for (const Line& l : others) {
        if (!l.path.IsWithin(point, nearest)) continue;
        nearest = l.path.DistanceTo(point);
        where.onRoute = false;
        where.line = &l;
        where.lineLeft = l.path.Length() - l.path.Project(point);
    }
    return where;
}

}  // namespace game
