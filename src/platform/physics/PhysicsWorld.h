#pragma once
// The physics world of one scene (a scene extension, made when the scene's first
// collider, body or joint is enabled). PhysicsSystem steps it once per fixed step.
//
// A step of dt seconds: bring structure and code-set poses up to date, run
// kSubsteps internal steps of dt / kSubsteps (one: forces act during all of them;
// angular speed is limited after each), apply drag, write the bodies' poses to
// their transforms, then find trigger overlaps and contacts, compare them with
// the previous step's and dispatch the enter / stay / exit hooks. Trigger
// overlaps are tested in the last substep only. Static colliders of several
// shapes (a compound of wall boxes) place each shape as an object of its own.
// A scene's static geometry goes into the world at the end of its load
// (PhysicsSystem), so that a long level's first step costs what any step does.
//
// Static boxes laid end to end act as one smooth surface: a contact on a box
// face that lies inside a neighbouring static box is taken on the box's nearest
// open face, so that a wheel or a guide shoe sliding along a wall of boxes never
// catches on the seams. Cylinders (wheels) against static boxes get a cheap
// face contact instead of the general convex solver. No game code runs inside
// the physics library.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision.h"

namespace engine {

class Collider;
class HingeJoint;
class Joint;
class Rigidbody;
namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public SceneExtension {
public:
    static constexpr int kSubsteps = 1;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, made on first use.
    static PhysicsWorld& Of(Scene& scene) { return scene.Extension<PhysicsWorld>(); }

    Scene& GetScene() const { return *scene_; }

    /// One fixed step of `dt` seconds, then the events it found.
    void Step(double dt);
    /// Puts the scene's static geometry (colliders without a body, not triggers)
    /// into the physics library's world without stepping; the rest waits for the
    /// next step or query, which brings everything up to date. A scene load does
    /// this at its end, so that the load pays for building a large level's world.
    void PrepareStatic();
    std::uint64_t StepCount() const { return stepCount_; }

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    /// Nearest collider along the ray (`direction` need not be unit length).
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      bool hitTriggers = false);
    /// Colliders that overlap a sphere / an oriented box (half extents in metres).
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool hitTriggers = false);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                      bool hitTriggers = false);

    /// Passes of the constraint solver in each substep (default 6; at least 1).
    void SetSolverIterations(int iterations);
    /// Whether cylinders (wheels) touching static boxes and planes get this
    /// engine's own contacts (the default) or the physics library's general
    /// convex solver, as other engines give them. Set it before the scene's
    /// first step: pairs already touching keep what they had.
    void SetCylinderContacts(bool own);

    /// While suspended no event hooks are called (the scene is being torn down).
    void SetEventsSuspended(bool suspended);

    size_t BodyCount() const;
    size_t ColliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class HingeJoint;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ShapeChanged(Collider& collider);
    void MaterialChanged(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void PropertiesChanged(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void Changed(Joint& joint);
    void BrakeChanged(HingeJoint& joint);
    /// Removes a collider or body that is being torn down without OnDisable
    /// (never in normal play): no exit or end events are sent for it.
    template <typename T>
    void RemoveQuietly(T& item);

    Scene* scene_;
    std::unique_ptr<detail::WorldImpl> impl_;
    std::uint64_t stepCount_ = 0;
};

}  // namespace engine
