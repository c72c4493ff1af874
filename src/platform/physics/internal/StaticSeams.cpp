#include "platform/physics/internal/StaticSeams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/physics/internal/CylinderContacts.h"

namespace engine::detail {

namespace {

constexpr btScalar kSlack = 0.001f;  // metres a point may lie outside a box and still count as inside

/// Side of a grid cell (metres), and how far past a box its cells reach.
constexpr btScalar kCell = 4.0f;
constexpr btScalar kCellPad = 0.01f;
/// A box whose pieces each cover more cells than this (a box wide in both
/// directions seen from above, a ground slab) is kept on a list of its own,
/// looked at for every point, instead of in thousands of cells.
constexpr std::int64_t kMaxCellsPerPiece = 64;

bool InsideBox(const btCollisionObject& box, const btVector3& point, btScalar slack) {
    const btVector3 p = box.getWorldTransform().invXform(point);
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    return std::fabs(p.x()) <= half.x() + slack && std::fabs(p.y()) <= half.y() + slack &&
           std::fabs(p.z()) <= half.z() + slack;
}

/// The faces of `box` whose test points each satisfy `insideAnother`.
template <typename InsideAnother>
int CoveredFacesBy(const btCollisionObject& box, InsideAnother&& insideAnother) {
    constexpr btScalar kCorner = 0.9f;  // how far towards its corners a face is tested
    const btTransform& pose = box.getWorldTransform();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    int covered = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (bool positive : {false, true}) {
            btVector3 centre(0, 0, 0);
            centre[axis] = positive ? half[axis] : -half[axis];
            bool inside = true;
            for (int k = 0; k < 5 && inside; ++k) {
                btVector3 local = centre;
                if (k > 0) {
                    local[u] = kCorner * ((k & 1) != 0 ? half[u] : -half[u]);
                    local[v] = kCorner * ((k & 2) != 0 ? half[v] : -half[v]);
                }
                inside = insideAnother(pose(local));
            }
            if (inside) covered |= CoveredFaceBit(axis, positive);
        }
    }
    return covered;
}

using CellKey = std::uint64_t;

std::int64_t CellIndex(btScalar x) {
    return static_cast<std::int64_t>(std::clamp(std::floor(x / kCell), btScalar(-1e9), btScalar(1e9)));
}

CellKey KeyOf(std::int64_t ix, std::int64_t iz) {
    return (static_cast<CellKey>(static_cast<std::uint32_t>(ix)) << 32) | static_cast<std::uint32_t>(iz);
}

/// The cells a box passes through: the box cut along its longest side into
/// pieces no longer than a cell, each piece's bounds (a little padded) seen from
/// above. False (and no cells) for a box too wide for cells.
bool CellsOf(const btCollisionObject& box, std::vector<CellKey>& out) {
    out.clear();
    const btTransform& pose = box.getWorldTransform();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    const int longest = half.maxAxis();
    const int pieces = std::max(1, static_cast<int>(std::ceil(2.0f * half[longest] / kCell)));
    btVector3 pieceHalf = half;
    pieceHalf[longest] = half[longest] / static_cast<btScalar>(pieces);
    const btMatrix3x3 basis = pose.getBasis().absolute();
    const btVector3 reach = basis * pieceHalf + btVector3(kCellPad, kCellPad, kCellPad);
    for (int i = 0; i < pieces; ++i) {
        btVector3 local(0, 0, 0);
        local[longest] = -half[longest] + (2 * i + 1) * pieceHalf[longest];
        const btVector3 c = pose(local);
        const std::int64_t x0 = CellIndex(c.x() - reach.x());
        const std::int64_t x1 = CellIndex(c.x() + reach.x());
        const std::int64_t z0 = CellIndex(c.z() - reach.z());
        const std::int64_t z1 = CellIndex(c.z() + reach.z());
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerPiece) {
            out.clear();
            return false;
        }
        for (std::int64_t ix = x0; ix <= x1; ++ix) {
            for (std::int64_t iz = z0; iz <= z1; ++iz) out.push_back(KeyOf(ix, iz));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

}  // namespace

bool IsStaticSolid(const btCollisionObject& o) {
    return o.isStaticObject() && (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0 &&
           o.getUserIndex() == kKindCollider;
}

bool IsStaticBox(const btCollisionObject& o) {
    return IsStaticSolid(o) && o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

int CoveredFaces(const btCollisionObject& box, const std::vector<btCollisionObject*>& others) {
    return CoveredFacesBy(box, [&](const btVector3& p) {
        return std::any_of(others.begin(), others.end(), [&](const btCollisionObject* other) {
            return other != &box && InsideBox(*other, p, kSlack);
        });
    });
}

struct StaticSeams::Grid {
    struct Filed {
        std::vector<CellKey> cells;
        btTransform pose;   ///< where it was filed
        bool wide = false;  ///< on the list of wide boxes instead of in cells
        bool due = false;   ///< its faces are to be worked out again
    };
    std::unordered_map<const btCollisionObject*, Filed> boxes;
    std::unordered_map<CellKey, std::vector<btCollisionObject*>> cells;
    std::vector<btCollisionObject*> wide;
    std::vector<btCollisionObject*> due;

    void MarkDue(btCollisionObject* box) {
        Filed& f = boxes.at(box);
        if (!f.due) {
            f.due = true;
            due.push_back(box);
        }
    }
    /// Marks every box that may share a point with `box`, itself included: those
    /// filed in its cells and the wide ones (every box, for a wide one).
    void MarkCellmates(const Filed& box) {
        if (box.wide) {
            for (auto& [o, f] : boxes) MarkDue(const_cast<btCollisionObject*>(o));
            return;
        }
        for (btCollisionObject* o : wide) MarkDue(o);
        for (CellKey key : box.cells) {
            const auto it = cells.find(key);
            if (it == cells.end()) continue;
            for (btCollisionObject* other : it->second) MarkDue(other);
        }
    }
    void File(btCollisionObject& box, Filed& f) {
        f.pose = box.getWorldTransform();
        f.wide = !CellsOf(box, f.cells);
        if (f.wide) wide.push_back(&box);
        for (CellKey key : f.cells) cells[key].push_back(&box);
    }
    void Unfile(const btCollisionObject& box, Filed& f) {
        if (f.wide) std::erase(wide, &box);
        for (CellKey key : f.cells) {
            auto it = cells.find(key);
            std::erase(it->second, &box);
            if (it->second.empty()) cells.erase(it);
        }
        f.cells.clear();
    }
    /// Whether a box other than `box` holds `p`.
    bool InsideAnother(const btCollisionObject& box, const btVector3& p) const {
        const auto holds = [&](const btCollisionObject* other) { return other != &box && InsideBox(*other, p, kSlack); };
        if (std::any_of(wide.begin(), wide.end(), holds)) return true;
        const auto it = cells.find(KeyOf(CellIndex(p.x()), CellIndex(p.z())));
        return it != cells.end() && std::any_of(it->second.begin(), it->second.end(), holds);
    }
};

StaticSeams::StaticSeams() : grid_(std::make_unique<Grid>()) {}

StaticSeams::~StaticSeams() = default;

void StaticSeams::Added(btCollisionObject& o) {
    if (!IsStaticBox(o)) return;
    Grid::Filed& f = grid_->boxes[&o];
    grid_->File(o, f);
    grid_->MarkCellmates(f);
}

void StaticSeams::Removing(const btCollisionObject& o) {
    const auto it = grid_->boxes.find(&o);
    if (it == grid_->boxes.end()) return;
    grid_->MarkCellmates(it->second);  // its neighbours lose the cover it gave
    grid_->Unfile(o, it->second);
    std::erase(grid_->due, &o);
    grid_->boxes.erase(it);
}

void StaticSeams::Moved(btCollisionObject& o) {
    const auto it = grid_->boxes.find(&o);
    if (it == grid_->boxes.end()) return;
    Grid::Filed& f = it->second;
    if (f.pose == o.getWorldTransform()) return;
    grid_->MarkCellmates(f);
    grid_->Unfile(o, f);
    grid_->File(o, f);
    grid_->MarkCellmates(f);
}

void StaticSeams::Update() {
    for (btCollisionObject* box : grid_->due) {
        grid_->boxes.at(box).due = false;
        const int covered = CoveredFacesBy(*box, [&](const btVector3& p) { return grid_->InsideAnother(*box, p); });
        box->setUserIndex2(covered);
        const int flags = box->getCollisionFlags();
        box->setCollisionFlags(covered != 0 ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                                            : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    grid_->due.clear();
}

bool MoveOffCoveredFaces(btManifoldPoint& cp, const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* other,
                         bool boxIsB) {
    const int covered = CoveredFacesOf(box->getCollisionObject());
    if (covered == 0 || !other->getCollisionShape()->isConvex()) return false;
    const btTransform& boxPose = box->getWorldTransform();
    const btBoxShape& shape = *static_cast<const btBoxShape*>(box->getCollisionShape());
    const btVector3 worldNormal = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 n = boxPose.getBasis().transpose() * worldNormal;
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (n[axis] != 0.0f && (covered & CoveredFaceBit(axis, n[axis] > 0.0f)) != 0) {
            n[axis] = 0.0f;
            moved = true;
        }
    }
    if (!moved) return false;
    if (n.length2() < 0.1f) {
        // Straight into a covered face: take the open face that the other shape's
        // centre lies furthest beyond.
        const btVector3 c = boxPose.invXform(other->getWorldTransform().getOrigin());
        const btVector3 half = shape.getHalfExtentsWithMargin();
        btScalar best = -BT_LARGE_FLOAT;
        for (int axis = 0; axis < 3; ++axis) {
            for (bool positive : {false, true}) {
                if ((covered & CoveredFaceBit(axis, positive)) != 0) continue;
                const btScalar beyond = (positive ? c[axis] : -c[axis]) - half[axis];
                if (beyond > best) {
                    best = beyond;
                    n = btVector3(0, 0, 0);
                    n[axis] = positive ? 1.0f : -1.0f;
                }
            }
        }
        if (best == -BT_LARGE_FLOAT) return false;
    }
    n.normalize();
    const btVector3 nWorld = boxPose.getBasis() * n;
    // Depth along the new normal: the other shape's deepest point against the box's face plane.
    const btVector3 onOther = DeepestPoint(*other, nWorld);
    const btVector3 onBox = boxPose(shape.localGetSupportingVertex(n));
    const btScalar distance = (onOther - onBox).dot(nWorld);
    const btVector3 onBoxFace = onOther - nWorld * distance;
    cp.m_distance1 = distance;
    if (boxIsB) {
        cp.m_normalWorldOnB = nWorld;
        cp.m_positionWorldOnA = onOther;
        cp.m_positionWorldOnB = onBoxFace;
    } else {
        cp.m_normalWorldOnB = -nWorld;
        cp.m_positionWorldOnA = onBoxFace;
        cp.m_positionWorldOnB = onOther;
    }
    const btCollisionObject* a = boxIsB ? other->getCollisionObject() : box->getCollisionObject();
    const btCollisionObject* b = boxIsB ? box->getCollisionObject() : other->getCollisionObject();
    cp.m_localPointA = a->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getWorldTransform().invXform(cp.m_positionWorldOnB);
    return true;
}

}  // namespace engine::detail
