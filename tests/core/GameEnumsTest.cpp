// Stored key names and the shared globals.

#include <gtest/gtest.h>

#include <string>

#include "core/GameEnums.h"
#include "platform/core/ProcessState.h"

using game::GameEnums;
using game::IntKey;
using game::SaveKeys;

namespace {

// Existing saves are found by these exact texts, so a changed spelling would leave stored values
// unread. That holds for "UnloackedLevelsCount" too, which must stay spelled as it is.
TEST(GameEnumsTest, KeyNamesAreTheStoredTexts) {
    struct Case {
        const char* field;
        const char* text;
    };
    for (const Case c : {Case{GameEnums::TotalCoins, "TotalCoins"}, Case{GameEnums::Train1, "Train1"},
                         Case{GameEnums::sTotalUnlockedLevels, "UnloackedLevelsCount"},
                         Case{GameEnums::TotalBar, "TotalBar"}, Case{GameEnums::RewardCount, "RewardCount"},
                         Case{GameEnums::RewardDay, "RewardDay"}, Case{GameEnums::ClaimDone, "ClaimDone"},
                         Case{GameEnums::SpinDone, "SpinDone"}, Case{GameEnums::Train1_video_count, "Train1_video_count"},
                         Case{GameEnums::Train9_video_count, "Train9_video_count"},
                         Case{GameEnums::isSubscribed, "isSubscribed"}, Case{GameEnums::minigameCount, "minigameCount"}}) {
        EXPECT_EQ(std::string(c.field), c.text);
    }
}

// The lookup counts from zero while the key names count from one: index 0 must give
// "Train1_video_count" and index 8 "Train9_video_count".
TEST(GameEnumsTest, VideoCountKeyOfEachLocomotive) {
    const char* fields[] = {GameEnums::Train1_video_count, GameEnums::Train2_video_count, GameEnums::Train3_video_count,
                            GameEnums::Train4_video_count, GameEnums::Train5_video_count, GameEnums::Train6_video_count,
                            GameEnums::Train7_video_count, GameEnums::Train8_video_count, GameEnums::Train9_video_count};
    for (int i = 0; i < 9; ++i) {
        const IntKey* key = SaveKeys::TrainVideoCount(i);
        // A null key has to end the test here, because the next check reads its name.
        ASSERT_NE(key, nullptr) << "locomotive " << i;
        EXPECT_STREQ(fields[i], key->name) << "locomotive " << i;
    }
}

// Each global is first moved off its start value, so a reset that missed one would show: the level
// goes from 7 back to 1, the selected train from 5 back to 0. Other tests rely on this reset,
// since these globals live as long as the process.
TEST(GameEnumsTest, ProcessResetRestoresTheProgramStartValues) {
    GameEnums::sSceneToBeLoaded = "TrainSelection";
    GameEnums::iCurrentLevel = 7;
    GameEnums::iTotalLevels = 3;
    GameEnums::iTotalTrainsAvalaiable = 2;
    GameEnums::i_CurrentTrainSelected = 5;
    engine::ResetProcessState();
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Menu");
    EXPECT_EQ(GameEnums::iCurrentLevel, 1);
    EXPECT_EQ(GameEnums::iTotalLevels, 11);
    EXPECT_EQ(GameEnums::iTotalTrainsAvalaiable, 9);
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
}

}  // namespace
