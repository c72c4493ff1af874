#pragma once
// Private to the physics area: static boxes laid end to end act as one smooth
// surface.
//
// A guide wall or a deck is a row of static boxes, each a little longer than its
// stretch so that neighbours overlap. Bullet sees every box on its own: a wheel
// or a guide shoe sliding along the row touches the end face of the next box at
// each seam and catches on it. So each static box keeps a mask of its covered
// faces, those lying inside neighbouring static boxes, and a contact on a
// covered face is taken on the box's nearest open face instead. The open end of
// a row stays a face like any other.

#include <btBulletCollisionCommon.h>

#include <utility>
#include <vector>

#include "platform/physics/internal/BulletTypes.h"

namespace engine::detail {

/// Bit of one face of a box (axis 0..2, positive or negative side) in a covered-face mask.
inline int CoveredFaceBit(int axis, bool positive) { return 1 << (axis * 2 + (positive ? 1 : 0)); }

/// The covered faces of a static box object (kept in its second user index), or 0.
inline int CoveredFacesOf(const btCollisionObject* o) {
    return o->getUserIndex() == kKindCollider && o->getUserIndex2() > 0 ? o->getUserIndex2() : 0;
}

/// Static solid geometry of a collider: not a trigger, not part of a body.
bool IsStaticSolid(const btCollisionObject& o);
/// A static solid box.
bool IsStaticBox(const btCollisionObject& o);

/// The faces of the static box `box` that lie inside the boxes `others` (which
/// may hold `box` itself, which does not count): a face is covered when its
/// middle and four points near its corners (nine tenths of the way out) each
/// lie inside one of them, within a millimetre.
int CoveredFaces(const btCollisionObject& box, const std::vector<btCollisionObject*>& others);

/// Keeps the covered-face masks of the static boxes of one world up to date.
class StaticSeams {
public:
    /// Notes a static object's bounds (before a move or removal, after an
    /// addition or a move); anything else is ignored.
    void Note(const btCollisionObject& o);
    /// Works out again which faces of the static boxes near the noted changes
    /// are covered, and stores each box's mask in it.
    void Update(btBroadphaseInterface& broadphase);

private:
    std::vector<std::pair<btVector3, btVector3>> changes_;
};

/// A contact of `other` with a static box on a face that lies inside a
/// neighbouring box is moved onto the box's nearest open face: its normal loses
/// the covered directions (or, straight into a covered face, becomes the open
/// face that the other shape's centre lies furthest beyond) and its depth and
/// points are worked out again along the new normal. `boxIsB` says which side
/// of the contact point the box is; false when the contact is on open faces
/// only and stays as it is.
bool MoveOffCoveredFaces(btManifoldPoint& cp, const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* other,
                         bool boxIsB);

}  // namespace engine::detail
