// A derailment in Level1 through the physics: a train running along the line
// and then knocked over by a hard blow from the side fails the level, and the
// failed pop-up says the train left the rails; a jolt the train rocks back from,
// or a train that keeps to the line, never fails it so.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LevelSceneFixture.h"
#include "level/DerailWatch.h"
#include "level/LevelManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace level_test {
namespace {

using game::DerailWatch;
using game::LevelManager;
using game::TrainController;
using game::TrainManager;

class Derail : public LevelSceneFixture {
protected:
    /// Level1 with the train rolling at a steady lever for `seconds`.
    void Drive(double seconds) {
        Load("Level1");
        Run(0.1);
        controls_ = TrainController::instance.Get();
        train_ = TrainManager::instance.Get();
        ASSERT_TRUE(controls_ != nullptr && train_ != nullptr);
        watch_ = train_->GetGameObject().GetComponent<DerailWatch>();
        body_ = train_->GetGameObject().GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(watch_ != nullptr && body_ != nullptr);
        controls_->MoveLiveLever(0.5f);
        Run(seconds);
    }
    bool Failed() const { return controls_->LF_PopUp->ActiveSelf(); }
    /// Runs until the failed pop-up opens, at most `seconds`.
    void RunUntilFailed(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !Failed(); ++i) Run(1.0 / 60.0);
    }

    TrainController* controls_ = nullptr;
    TrainManager* train_ = nullptr;
    DerailWatch* watch_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};

struct Shove {
    const char* name;
    float metresPerSecond;  ///< sideways speed the blow gives the locomotive's body
    bool fails;
};

void PrintTo(const Shove& c, std::ostream* os) { *os << c.name; }

class DerailShove : public Derail, public ::testing::WithParamInterface<Shove> {};

TEST_P(DerailShove, KnockedOverFailsTheLevelAndTheCardSaysSoWhileAJoltIsRiddenOut) {
    Drive(6.0);
    ASSERT_FALSE(Failed());
    EXPECT_GT(glm::length(body_->Velocity()), 3.0f) << "the train should be rolling";

    // A blow high on the locomotive's side, as from something heavy passing.
    const engine::Vec3 up = body_->Rotation() * engine::Vec3(0.0f, 1.0f, 0.0f);
    const engine::Vec3 side = body_->Rotation() * engine::Vec3(1.0f, 0.0f, 0.0f);
    // The blow is sized for the whole locomotive, its wheels with its body.
    float mass = body_->Mass();
    for (const engine::Rigidbody* wheel : train_->wheelBody) mass += wheel->Mass();
    body_->AddForceAtPosition(side * (mass * GetParam().metresPerSecond), body_->Position() + up * 1.5f,
                              engine::ForceMode::Impulse);
    RunUntilFailed(6.0);
    if (!GetParam().fails) {
        EXPECT_FALSE(Failed()) << "a lean of " << watch_->TiltMax() << " degrees failed the level";
        EXPECT_GT(watch_->TiltMax(), 5.0f) << "the blow should have rocked the train";
        EXPECT_FALSE(controls_->LF_PopUp->ActiveSelf());
        return;
    }
    ASSERT_TRUE(Failed());
    EXPECT_GT(watch_->TiltMax(), DerailWatch::kMaxTiltDegrees);
    EXPECT_TRUE(train_->IsHit());
    engine::GameObject* reason = Find("LF_Reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->ActiveInHierarchy());
    EXPECT_EQ(reason->GetComponent<engine::Text>()->GetText(), LevelManager::kDerailedReason);
    EXPECT_EQ(Find("LF_Score")->GetComponent<engine::Text>()->GetText(), "0");
}

INSTANTIATE_TEST_SUITE_P(Blows, DerailShove,
                         ::testing::Values(Shove{"HardBlowTipsItOver", 4.0f, true},
                                           Shove{"JoltItRocksBackFrom", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Derail, ATrainThatKeepsToTheLineStaysWellInsideTheLimits) {
    // Up to the first curve and through it at a steady lever; the other ways a level can
    // fail (buffer stops, crossing trains) and full autopilot runs of every level are the
    // whole-game tests'.
    Drive(40.0);
    EXPECT_FALSE(Failed());
    EXPECT_LT(watch_->TiltMax(), 0.2f * DerailWatch::kMaxTiltDegrees);
    EXPECT_LT(watch_->OffsetMax(), 0.2f * DerailWatch::kMaxOffset);
    EXPECT_FLOAT_EQ(watch_->OffFor(), 0.0f);
}

}  // namespace
}  // namespace level_test
