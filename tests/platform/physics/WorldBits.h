#pragma once
// Test helper: a Bullet world's state as raw bits, to compare two worlds stepped
// side by side to the bit.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace physics_test {

/// Every object's pose and activation state, and each rigid body's velocities.
inline std::vector<unsigned char> WorldBits(const btCollisionWorld& world) {
    std::vector<unsigned char> bits;
    const auto put = [&bits](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bits.insert(bits.end(), b, b + n);
    };
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        const btTransform& t = o->getWorldTransform();
        for (int r = 0; r < 3; ++r) put(&t.getBasis()[r], 3 * sizeof(btScalar));
        put(&t.getOrigin(), 3 * sizeof(btScalar));
        const int state = o->getActivationState();
        put(&state, sizeof(state));
        if (const btRigidBody* body = btRigidBody::upcast(o)) {
            put(&body->getLinearVelocity(), 3 * sizeof(btScalar));
            put(&body->getAngularVelocity(), 3 * sizeof(btScalar));
        }
    }
    return bits;
}

}  // namespace physics_test
