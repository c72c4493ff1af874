// The driver's cab view of every locomotive: the eye sees the track ahead over
// the locomotive's own boiler, hood or cab front, and the cab's desk and its
// controls keep to the lowest third of the screen. A screen held upright shows
// the "turn your phone" card instead of the controls.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameEnums.h"
#include "core/SceneIds.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/level/LevelSceneFixture.h"

namespace {

using namespace game;
using engine::Vec3;

class CabView : public level_test::LevelSceneFixture {};

TEST_F(CabView, EveryLocomotivesEyeSeesTheTrackAheadOverItsFront) {
    Load("Level1");
    Run(0.1);
    const TrainController* controls = TrainController::instance.Get();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->trains.size(), static_cast<size_t>(LocomotiveLooks::kCount));
    for (int i = 0; i < LocomotiveLooks::kCount; ++i) {
        engine::Transform* loco = controls->trains[static_cast<size_t>(i)]->GetTransform().Find(ObjectNames::kTrainEngine);
        ASSERT_NE(loco, nullptr);
        engine::Transform* target = loco->Find(ObjectNames::kDriverPos);
        ASSERT_NE(target, nullptr);
        // The cab camera stands 10 m behind and 3.5 m above its target (the level camera's rule).
        const Vec3 eye = target->LocalPosition() + Vec3(0.0f, 3.5f, -10.0f);
        const engine::MeshPtr mesh = LocomotiveLooks::Locomotive(i);
        float nose = 0.0f;
        for (const Vec3& p : mesh->positions) nose = std::max(nose, p.z);
        // The rails 25 m ahead of the nose must show: nothing of the locomotive crosses that line of sight.
        const Vec3 rails(0.0f, -LocomotiveLooks::kBodyCentreHeight, nose + 25.0f);
        for (const Vec3& p : mesh->positions) {
            if (p.z <= eye.z) continue;
            const float sight = eye.y + (rails.y - eye.y) * (p.z - eye.z) / (rails.z - eye.z);
            ASSERT_LT(p.y, sight) << "locomotive " << i << " hides the track at z " << p.z;
        }
    }
}

TEST_F(CabView, TheDashboardTakesAtMostAThirdOfTheScreen) {
    Load("Level1");
    Run(0.1);
    TrainController* controls = TrainController::instance.Get();
    ASSERT_NE(controls, nullptr);
    controls->CameraCheck();
    Run(0.1);
    ASSERT_TRUE(controls->Dashboard->ActiveInHierarchy());
    const float screen = 720.0f;  // the headless screen; pixels from its bottom edge
    const auto top = [&](engine::GameObject& g) {
        const engine::UiRect r = g.GetComponent<engine::RectTransform>()->ScreenRect();
        return r.max.y;
    };
    float highest = top(*Find("DashboardPanel"));
    for (engine::Selectable* s : controls->Dashboard->GetComponentsInChildren<engine::Selectable>(true)) {
        highest = std::max(highest, top(s->GetGameObject()));
    }
    EXPECT_LE(highest, screen / 3.0f + 1.0f);
}

}  // namespace
