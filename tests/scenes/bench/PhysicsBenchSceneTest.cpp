/*
 * Runs the physics bench scene in a headless engine and checks it in two ways: its make-up right
 * after loading, then its behaviour over a simulated minute. The fixture shares one RunReport with
 * the engine's services, so the tests can read back, as text, the figures written during a run.
 * The running test also measures the locomotive itself after each frame and holds the report's
 * figures against its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/bench/PhysicsBenchScene.h"
#include "level/TrackPath.h"

namespace {

using namespace engine;

class PhysicsBenchSceneTest : public ::testing::Test {
protected:
    // The order matters: the report goes into the services before they are moved into the engine,
    // and the scene is registered before it is loaded by name. A failed load is only an EXPECT,
    // since gtest's fatal assertions cannot be used in a constructor, so the test body still runs
    // after it.
    PhysicsBenchSceneTest() {
        report_ = std::make_shared<RunReport>();
        RunServices services;
        services.report = report_;
        AddHeadlessSystems(engine_, std::move(services));
        game::RegisterPhysicsBenchScene(engine_);
        EXPECT_TRUE(engine_.Scenes().LoadScene("PhysicsBench"));
    }
    Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }
    // Gives the value of the first entry called `name`, or an empty string if there is none.
    // std::stod and its kin throw on an empty string, so the running test asserts on its first two
    // entries before converting them.
    std::string Entry(const std::string& name) const {
        for (const auto& [n, v] : report_->Entries()) {
            if (n == name) return v;
        }
        return "";
    }

    Engine engine_;
    std::shared_ptr<RunReport> report_;
};

TEST_F(PhysicsBenchSceneTest, SceneHoldsExactlyTheDescribedObjects) {
    int walls = 0;
    int triggers = 0;
    std::vector<BoxCollider*> boxes;
    GetScene().CollectObjectsOfType(boxes);
    for (BoxCollider* b : boxes) {
        if (b->IsTrigger()) {
            ++triggers;
            EXPECT_EQ(b->Size(), Vec3(4.0f));
        } else if (b->GetGameObject().Name() == "Wall") {
            ++walls;
            EXPECT_EQ(b->Size(), Vec3(0.1f, 0.5f, 2.05f));
            EXPECT_FLOAT_EQ(b->Friction(), 0.05f);
        }
    }
    // Two walls for each of the oval's chords: 2 * (60 + 94 + 60 + 94) = 616.
    EXPECT_EQ(walls, 616);
    EXPECT_EQ(triggers, 30);
    std::vector<Rigidbody*> bodies;
    GetScene().CollectObjectsOfType(bodies);
    ASSERT_EQ(bodies.size(), 25u);
    float mass = 0.0f;
    for (Rigidbody* b : bodies) {
        mass += b->Mass();
        EXPECT_FLOAT_EQ(b->Drag(), 0.1f);
        EXPECT_FLOAT_EQ(b->AngularDrag(), 0.1f);
    }
    // One body of 800, four of 400 and twenty of 40 make the 25 bodies and a total of 3200.
    EXPECT_FLOAT_EQ(mass, 800.0f + 4 * 400.0f + 20 * 40.0f);
    std::vector<HingeJoint*> hinges;
    GetScene().CollectObjectsOfType(hinges);
    std::vector<BallJoint*> couplings;
    GetScene().CollectObjectsOfType(couplings);
    EXPECT_EQ(hinges.size(), 20u);
    EXPECT_EQ(couplings.size(), 4u);
    // The first trigger sits over the start of the oval; the whole train stands on the first straight.
    GameObject* first = GetScene().Find("Trigger0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Position(), Vec3(0.0f, 1.0f, 0.0f));
    for (Rigidbody* b : bodies) {
        EXPECT_GT(b->GetTransform().Position().z, 2.0f);
        EXPECT_LT(b->GetTransform().Position().z, 22.0f);
    }
}

TEST_F(PhysicsBenchSceneTest, SixtySecondsOfRunningReportsDistanceAndTriggerEntries) {
    GameObject* loco = GetScene().Find("Locomotive");
    ASSERT_NE(loco, nullptr);
    // The same centre line as the scene's walls.
    game::TrackPath oval;
    // Each run of 94 chords turns 180 degrees in all, so two of them and two equal straights close
    // the oval. A lap is 308 chords of 2 m, 616 m.
    oval.AddChords(60, 2.0f, 0.0f).AddChords(94, 2.0f, 180.0f / 94).AddChords(60, 2.0f, 0.0f).AddChords(94, 2.0f, 180.0f / 94);
    float maxOff = 0.0f;
    float minUp = 1.0f;
    // 3600 steps of 1/60 s: a minute of engine time, however long the test itself takes.
    for (int i = 0; i < 60 * 60; ++i) {
        engine_.Frame(1.0 / 60.0);
        maxOff = std::max(maxOff, oval.DistanceTo(loco->GetTransform().Position()));
        // The y of the turned up vector is the cosine of the tilt: 1 upright, 0 lying on its side.
        // The 0.9 asked for below allows about 25 degrees.
        minUp = std::min(minUp, (loco->GetTransform().Rotation() * Vec3(0, 1, 0)).y);
    }
    const std::string distance = Entry("bench_distance");
    const std::string entries = Entry("bench_trigger_entries");
    std::printf("bench_distance=%s bench_trigger_entries=%s; locomotive at most %.2f m off the centre line, up >= %.2f\n",
                distance.c_str(), entries.c_str(), maxOff, minUp);
    ASSERT_FALSE(distance.empty());
    ASSERT_FALSE(entries.empty());
    EXPECT_GT(std::stod(distance), 300.0);
    EXPECT_LT(maxOff, 0.1f);  // stays on the oval
    EXPECT_GT(minUp, 0.9f);
    // The report's own figures of the same run (sampled in fixed steps too, so at least as extreme).
    EXPECT_GE(std::stof(Entry("bench_offset_max")) + 1e-3f, maxOff);
    EXPECT_LT(std::stof(Entry("bench_offset_max")), 0.1f);
    // For a minimum, more extreme means smaller, so the comparison runs the other way from the
    // offset's.
    EXPECT_LE(std::stof(Entry("bench_up_min")), minUp + 1e-3f);
    EXPECT_GT(std::stof(Entry("bench_up_min")), 0.9f);
    // Every lap through 30 triggers counts 25 colliders at each.
    EXPECT_GE(std::stoll(entries), 25);
    // The figures are those of the run so far at any moment: one more frame moves them on.
    engine_.Frame(1.0 / 60.0);
    EXPECT_GE(std::stod(Entry("bench_distance")), std::stod(distance));
}

}  // namespace
