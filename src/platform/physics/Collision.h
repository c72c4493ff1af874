#pragma once
// What a contact event and a ray cast report. Plain data; valid during the call
// that hands it out (the pointers may dangle once the objects are destroyed).

#include "platform/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// A physics contact as seen by one of the two objects involved (the receiver).
struct Collision {
    GameObject* gameObject = nullptr;  ///< the object of the other collider
    Collider* collider = nullptr;      ///< the other collider
    Rigidbody* rigidbody = nullptr;    ///< the body the other collider belongs to; null for static geometry
    Vec3 point{0.0f};                  ///< world point of the deepest contact
    Vec3 normal{0.0f};                 ///< unit world normal, pointing from the other object towards the receiver
    Vec3 relativeVelocity{0.0f};       ///< other's velocity minus the receiver's (m/s) at the start of that step (impact speed)
};

/// The nearest hit of a ray cast.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};   ///< world point where the ray meets the collider
    Vec3 normal{0.0f};  ///< unit surface normal there
    float distance = 0.0f;  ///< metres from the ray's origin
};

}  // namespace engine
