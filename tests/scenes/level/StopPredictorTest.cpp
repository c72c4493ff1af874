// The stop bar's marker of where the train would stand if the brake were held
// from now on, against where the locomotive's nose really stands (its body's
// front face in the physics, not the helper's own idea of it): every locomotive
// from three speeds, and with the panic brakes, on a long straight level.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/level/LevelSceneFixture.h"

namespace {

using namespace game;

struct BrakeCase {
    int locomotive;
    float lever;  ///< held until the speed is steady, then the brake
    bool panic;
};

void PrintTo(const BrakeCase& c, std::ostream* os) {
    *os << "locomotive " << c.locomotive << " at lever " << c.lever << (c.panic ? ", panic brakes" : "");
}

class StopPredictor : public level_test::LevelSceneFixture, public ::testing::WithParamInterface<BrakeCase> {
protected:
    /// Metres along the route of the front face of the running locomotive's body box.
    static float NoseAlong(const StationStop& stop) {
        const TrainManager* train = TrainManager::instance.Get();
        const auto* box = train != nullptr ? train->GetGameObject().GetComponent<engine::BoxCollider>() : nullptr;
        if (box == nullptr) {
            ADD_FAILURE() << "no locomotive body";
            return 0.0f;
        }
        const engine::Transform& t = train->GetGameObject().GetTransform();
        const engine::Vec3 nose = t.Position() + t.Rotation() * (box->Center() + engine::Vec3(0.0f, 0.0f, 0.5f * box->Size().z));
        return stop.route.Project(nose);
    }
};

TEST_P(StopPredictor, TheMarkerShowsWhereTheTrainStands) {
    const BrakeCase c = GetParam();
    LoadStraight(c.locomotive);
    Run(0.5);
    TrainController* controls = TrainController::instance.Get();
    const auto stops = engine_.Scenes().FindObjectsOfType<StationStop>(true);
    ASSERT_TRUE(controls != nullptr && stops.size() == 1);
    const StationStop& stop = *stops.front();
    controls->scrollbar->SetValue(c.lever);
    Run(35.0);
    controls->isPanicBrakes = c.panic;
    const float speed = stop.Speed();
    const float from = NoseAlong(stop);
    EXPECT_NEAR(stop.Front(), from, 0.2f) << "the helper's front is not the locomotive's nose";
    const float marker = stop.PredictedStop(stop.Front(), speed, c.panic);
    controls->BrakePressed();
    Run(25.0);
    ASSERT_LT(stop.Speed(), 0.05f) << "still moving";
    const float stood = NoseAlong(stop);
    // Printed so that the braking table can be measured again after a change of the physics.
    std::printf("locomotive %d from %.2f m/s%s: stood after %.1f m (%.3f m per m/s); marker off by %.1f m\n",
                c.locomotive, speed, c.panic ? " (panic)" : "", stood - from, (stood - from) / speed, marker - stood);
    EXPECT_GT(speed, 6.0f);
    EXPECT_NEAR(marker, stood, 1.5f) << "from " << speed << " m/s";
}

/// Every locomotive from a slow, a middling and its top speed, and with the panic brakes from its top speed.
std::vector<BrakeCase> EveryLocomotive() {
    std::vector<BrakeCase> cases;
    for (int locomotive = 0; locomotive < LocomotiveLooks::kCount; ++locomotive) {
        for (float lever : {0.6f, 0.75f, 0.95f}) cases.push_back({locomotive, lever, false});
        cases.push_back({locomotive, 0.95f, true});
    }
    cases.push_back({8, 0.75f, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Locomotives, StopPredictor, ::testing::ValuesIn(EveryLocomotive()),
                         [](const ::testing::TestParamInfo<BrakeCase>& info) {
                             return "Locomotive" + std::to_string(info.param.locomotive) + "Lever" +
                                    std::to_string(static_cast<int>(info.param.lever * 100.0f + 0.5f)) +
                                    (info.param.panic ? "Panic" : "");
                         });

}  // namespace
