#pragma once
// A scene with physics, stepped in whole fixed steps, and a component that
// records the physics events its object receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

/// Records "Enter:Other" style lines for every hook its object receives.
class EventLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", *c.collider);
        lastCollision = c;
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    /// Lines with consecutive repeats folded: "A", "B", "B", "C" reads "A B C".
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (out.empty() || out.back() != l) out.push_back(l);
        }
        return out;
    }

    std::vector<std::string> lines;
    Collision lastCollision;

private:
    void Add(const char* what, Collider& other) { lines.push_back(std::string(what) + ":" + other.GetGameObject().Name()); }
};

/// Pushes its object's body with a constant world force in every fixed step.
class Pusher : public Component {
public:
    explicit Pusher(Vec3 force) : force_(force) {}
    void FixedUpdate() override { GetGameObject().GetComponent<Rigidbody>()->AddForce(force_); }

private:
    Vec3 force_;
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        engine_.AddSystem(std::make_unique<PhysicsSystem>());
        engine_.Scenes().Register("Test", [](Scene&) {});
        engine_.Scenes().LoadScene("Test");
    }

    Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }
    PhysicsWorld& World() { return PhysicsWorld::Of(GetScene()); }
    GameObject* Create(const std::string& name, const Vec3& position = Vec3(0.0f), GameObject* parent = nullptr) {
        GameObject* g = GetScene().CreateObject(name, parent);
        g->GetTransform().SetPosition(position);
        return g;
    }
    /// Runs frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(FrameClock::kFixedDeltaTime);
    }
    void Simulate(double seconds) { Steps(static_cast<int>(seconds / FrameClock::kFixedDeltaTime + 0.5)); }

    Engine engine_;
};

}  // namespace physics_test
