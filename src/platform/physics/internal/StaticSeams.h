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

#include <memory>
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
///
/// It files every static box in the cells of a grid of 4 m squares (seen from
/// above) that the box passes through, so that the boxes that may hold a point
/// are those filed in the point's cell: a long wall box lies in the cells along
/// its length, not in every cell of its bounds. A box's faces are worked out
/// again when it, or a box sharing a cell with it, is added, moved or removed.
/// The cost grows with the number of boxes and the length they cover, however
/// they lie.
class StaticSeams {
public:
    StaticSeams();
    ~StaticSeams();
    StaticSeams(const StaticSeams&) = delete;
    StaticSeams& operator=(const StaticSeams&) = delete;

    /// An object has just been added to the world; anything but a static box is ignored.
    void Added(btCollisionObject& o);
    /// An object is about to leave the world.
    void Removing(const btCollisionObject& o);
    /// An object has just been moved.
    void Moved(btCollisionObject& o);
    /// Works out again the covered faces of the boxes the changes since the last
    /// call may have touched, and stores each box's mask in it.
    void Update();

private:
    struct Grid;
    std::unique_ptr<Grid> grid_;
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
