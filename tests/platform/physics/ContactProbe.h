#pragma once
// Collision code tested the way physics libraries test theirs: two shapes posed
// by hand, one pass of the pair's collision algorithm, and the contact points it
// made read back. No world, no step, no solver: what a test sees is the
// geometry alone.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/ShapePart.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/CylinderContacts.h"
#include "platform/physics/internal/Shapes.h"
#include "platform/physics/internal/StaticSeams.h"

namespace physics_test {

using engine::Quat;
using engine::Vec3;
using engine::detail::ToBt;

/// A shape posed in the world as a collision object of its own.
struct Posed {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;

    btCollisionObjectWrapper Wrapper() const {
        return btCollisionObjectWrapper(nullptr, shape.get(), object.get(), object->getWorldTransform(), -1, -1);
    }
};

inline Posed Pose(std::unique_ptr<btCollisionShape> shape, const Vec3& at, const Quat& rotation, bool isStatic) {
    Posed p;
    p.shape = std::move(shape);
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setWorldTransform(ToBt(at, rotation));
    // A bare collision object starts out static; a body's is not.
    const int flags = p.object->getCollisionFlags();
    p.object->setCollisionFlags(isStatic ? flags | btCollisionObject::CF_STATIC_OBJECT
                                         : flags & ~btCollisionObject::CF_STATIC_OBJECT);
    if (isStatic) p.object->setUserIndex(engine::detail::kKindCollider);
    return p;
}

/// A static box of a collider (half extents in metres), with its covered-face mask.
inline Posed StaticBox(const Vec3& half, const Vec3& at, const Quat& rotation = engine::QuatIdentity(),
                       int covered = 0) {
    Posed p = Pose(std::make_unique<btBoxShape>(ToBt(half)), at, rotation, true);
    p.object->setUserIndex2(covered);
    return p;
}

/// A box of a moving body.
inline Posed MovingBox(const Vec3& half, const Vec3& at, const Quat& rotation = engine::QuatIdentity()) {
    return Pose(std::make_unique<btBoxShape>(ToBt(half)), at, rotation, false);
}

/// A wheel of a moving body, made as the world makes a cylinder collider's shape:
/// `radius`, `width` along the object's x axis.
inline Posed Wheel(float radius, float width, const Vec3& at, const Quat& rotation = engine::QuatIdentity()) {
    engine::ShapePart part;
    part.kind = engine::ShapePart::Kind::Cylinder;
    part.size = Vec3(radius, width, 0.0f);
    part.axis = 0;
    std::vector<engine::detail::ShapeInstance> shapes = engine::detail::BuildShapes({part}, Vec3(1.0f), true);
    return Pose(std::move(shapes.front().shape), at, rotation, false);
}

/// One contact point, seen from the box: the normal points from the box towards
/// the other shape; `depth` is negative when they overlap.
struct BoxContact {
    btVector3 normal;
    btVector3 onBox;
    btScalar depth = 0;
};

/// Finds the contacts of a box with another shape, with or without this area's
/// cylinder–box algorithm (without it, Bullet's general convex solver decides).
class ContactProbe {
public:
    explicit ContactProbe(bool cylinderContacts) : dispatcher_(&configuration_) {
        if (cylinderContacts) {
            dispatcher_.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &cylinderBox_);
            dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, &cylinderBox_);
        }
    }

    /// The contact points of one pass of the pair's algorithm; `boxFirst` puts the
    /// box on the pair's first side.
    std::vector<BoxContact> Contacts(const Posed& box, const Posed& other, bool boxFirst) {
        const btCollisionObjectWrapper boxWrap = box.Wrapper();
        const btCollisionObjectWrapper otherWrap = other.Wrapper();
        const btCollisionObjectWrapper* w0 = boxFirst ? &boxWrap : &otherWrap;
        const btCollisionObjectWrapper* w1 = boxFirst ? &otherWrap : &boxWrap;
        btCollisionAlgorithm* algorithm = dispatcher_.findAlgorithm(w0, w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(w0, w1);
        const btDispatcherInfo info;
        algorithm->processCollision(w0, w1, info, &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        std::vector<BoxContact> out;
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *manifolds[m];
            const bool boxIsB = manifold.getBody1() == box.object.get();
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                const btManifoldPoint& cp = manifold.getContactPoint(i);
                BoxContact c;
                c.normal = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                c.onBox = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
                c.depth = cp.getDistance();
                out.push_back(c);
            }
        }
        algorithm->~btCollisionAlgorithm();
        dispatcher_.freeCollisionAlgorithm(algorithm);
        return out;
    }

    /// The one contact point of a pair, or none (a failure when there are several).
    std::optional<BoxContact> Contact(const Posed& box, const Posed& other, bool boxFirst) {
        const std::vector<BoxContact> all = Contacts(box, other, boxFirst);
        EXPECT_LE(all.size(), 1u);
        if (all.empty()) return std::nullopt;
        return all.front();
    }

private:
    btDefaultCollisionConfiguration configuration_{engine::detail::CollisionConstruction()};
    engine::detail::CylinderBoxAlgorithm::CreateFunc cylinderBox_{
        configuration_.getCollisionAlgorithmCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
    btCollisionDispatcher dispatcher_;
};

}  // namespace physics_test
