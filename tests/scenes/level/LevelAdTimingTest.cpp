// The full-screen ad after a driving level's ending: it opens two seconds of
// game time after the level-complete pop-up, in the 120th frame after it at
// 60 Hz, with the house ads a run has.

#include <gtest/gtest.h>

#include <cstdint>

#include "LevelSceneFixture.h"
#include "core/RunLongObjects.h"
#include "platform/ads/AdsBackends.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/HouseAdsBackend.h"
#include "platform/core/Settings.h"
#include "level/Autopilot.h"

namespace level_test {

// Steps the engine frame by frame instead of calling Run, so that the exact frame and game time of
// the pop-up and of the ad can be read from the engine's clock and subtracted.
TEST_F(LevelSceneFixture, TheFullScreenAdOpensTwoSecondsAfterTheLevelIsCompleted) {
    engine::InstallAdsBackend(engine_, /*noAds=*/false, engine::Settings{});
    // The cast gives null when the installed service is of another type, and the assert then ends
    // the test before Showing() is called.
    auto* house = dynamic_cast<engine::HouseAdsBackend*>(engine_.GetServices().Get<engine::AdsService>());
    ASSERT_NE(house, nullptr);
    game::AddRunLongObjects(engine_.Scenes().PersistentScene());
    game::Autopilot::requested = true;
    Load("Level1");

    // Zero means "not seen yet" and also keeps the loop going; 120 * 60 frames give the autopilot
    // 120 s of game time.
    std::uint64_t completed = 0;
    double completedAt = 0.0;
    for (int frame = 0; frame < 120 * 60 && completed == 0; ++frame) {
        engine_.Frame(1.0 / 60.0);
        engine::GameObject* popUp = Find("LC_PopUp");
        if (popUp != nullptr && popUp->ActiveSelf()) {
            completed = engine_.Clock().FrameCount();
            completedAt = engine_.Clock().Time();
        }
    }
    ASSERT_NE(completed, 0u) << "the autopilot did not complete Level1";
    // The ad must still be closed in the frame that shows the pop-up.
    EXPECT_EQ(house->Showing(), engine::HouseAdKind::None);

    std::uint64_t shown = 0;
    double shownAt = 0.0;
    for (int frame = 0; frame < 600 && shown == 0; ++frame) {
        engine_.Frame(1.0 / 60.0);
        if (house->Showing() == engine::HouseAdKind::FullScreenAd) {
            shown = engine_.Clock().FrameCount();
            shownAt = engine_.Clock().Time();
        }
    }
    ASSERT_NE(shown, 0u) << "no full-screen ad after the level";
    // 120 frames of 1/60 s make the 2 s checked next, where the tolerance absorbs floating-point
    // rounding.
    EXPECT_EQ(shown - completed, 120u);
    EXPECT_NEAR(shownAt - completedAt, 2.0, 1e-6);
    engine::GameObject* ad = Find("HouseAd");
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->ActiveInHierarchy());
}

}  // namespace level_test
