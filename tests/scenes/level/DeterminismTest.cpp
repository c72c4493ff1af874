// The same driving level driven twice by the autopilot comes out the same:
// in-process, the train is at the same place at every second, the scenery stands
// in the same places and the store ends the same; as two runs of the game,
// --dump-store prints the same and --stats the same position_hash (where every
// object of the scenes ended) and scenery_hash (where every instanced copy,
// tree or sleeper, stands).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/RunLongObjects.h"
#include "level/TrainManager.h"
#include "platform/ads/AdsBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/PositionHash.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"
#include "platform/render/SceneryHash.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/level/LevelScenes.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestAssets.h"

namespace {

constexpr int kFramesPerSecond = 60;
// Bounds both ways of driving: the in-process loop stops after 120 × 60 = 7200 frames, and the
// script's wait-active gets the same number.
constexpr int kMaxSeconds = 120;

// FNV-1a folds the values in one after another, so their order counts: the same numbers in another
// order give another hash.
std::uint64_t Hash(std::initializer_list<float> values) {
    engine::Fnv1a h;
    for (const float v : values) h.Add(v);
    return h.Value();
}

struct Drive {
    std::vector<std::uint64_t> trainAtEachSecond;  ///< hash of the train's position and rotation
    std::vector<std::pair<std::string, std::string>> store;
    std::uint64_t scenery = 0;
    bool completed = false;
};

/// The level driven by the autopilot in-process, as a headless run with --no-ads
/// builds it, until a second after the level-complete pop-up (or the time limit).
Drive DriveLevel(const std::string& level) {
    engine::ResetProcessState();
    Drive drive;
    {
        engine::Engine engine;
        auto store = std::make_shared<engine::MemoryStore>();
        engine::RunServices services;
        services.store = store;
        services.assetsFolder = test_support::GameAssetsFolder();
        engine::AddHeadlessSystems(engine, std::move(services));
        engine::InstallAdsBackend(engine, /*noAds=*/true, engine::Settings{});
        game::AddRunLongObjects(engine.Scenes().PersistentScene());
        game::RegisterLevelScenes(engine);
        game::ConfigureLevelOptions(engine, engine::LaunchOptions{level, 0, true});
        EXPECT_TRUE(engine.Scenes().LoadScene(level));
        int secondsAfterEnd = -1;
        for (int second = 0; second < kMaxSeconds && secondsAfterEnd < 1; ++second) {
            for (int f = 0; f < kFramesPerSecond; ++f) engine.Frame(1.0 / kFramesPerSecond);
            const game::TrainManager* train = game::TrainManager::instance.Get();
            if (train == nullptr) {
                drive.trainAtEachSecond.push_back(0);
            } else {
                const engine::Transform& t = train->GetGameObject().GetTransform();
                const engine::Vec3 p = t.Position();
                const engine::Quat q = t.Rotation();
                drive.trainAtEachSecond.push_back(Hash({p.x, p.y, p.z, q.x, q.y, q.z, q.w}));
            }
            engine::GameObject* popUp = engine.Scenes().FindIncludingInactive("LC_PopUp");
            if (popUp != nullptr && popUp->ActiveSelf()) drive.completed = true;
            if (drive.completed) ++secondsAfterEnd;
        }
        const std::vector<engine::Scene*> loaded = engine.Scenes().LoadedScenes();
        const std::vector<const engine::Scene*> scenes(loaded.begin(), loaded.end());
        drive.scenery = engine::SceneryHash(scenes);
        engine.Scenes().UnloadAll();
        drive.store = store->Entries();
    }
    engine::ResetProcessState();
    return drive;
}

/// The key=value lines --dump-store printed (log lines start with '[', the
/// --stats line with "frames=").
std::vector<std::string> DumpedKeys(const std::string& output) {
    std::vector<std::string> keys;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // Whole lines are kept, in printed order, so comparing two results checks the values and
        // their order as well as the keys.
        if (!line.empty() && line[0] != '[' && !line.starts_with("frames=") && line.find('=') != std::string::npos) {
            keys.push_back(line);
        }
    }
    return keys;
}

/// The hash `name` ("position_hash=", "scenery_hash=") --stats printed, or "" when there is none.
std::string StatsHashOf(const std::string& output, const std::string& name) {
    const size_t at = output.find(name);
    return at == std::string::npos ? std::string() : output.substr(at + name.size(), 16);
}

test_support::GameResult RunLevel(const std::string& level) {
    // A new profile folder for each run keeps the second from reading what the first saved; it
    // must outlive RunGame.
    const test_support::TempFolder profile("trainsim-determinism");
    const std::string script = profile.File("run.txt");
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(script) << "wait-active LC_PopUp " << kMaxSeconds << "\nwait 1\n";
    return test_support::RunGame("--headless --no-ads --autopilot --dump-store --stats --profile '" + profile.Path().string() +
                                 "' --scene " + level + " --script '" + script + "'");
}

class Determinism : public ::testing::TestWithParam<const char*> {};

TEST_P(Determinism, TheAutopilotDrivesTheSameWayTwiceInProcess) {
    const Drive first = DriveLevel(GetParam());
    const Drive second = DriveLevel(GetParam());
    ASSERT_TRUE(first.completed) << "the autopilot did not complete " << GetParam();
    EXPECT_NE(first.trainAtEachSecond.front(), first.trainAtEachSecond.back()) << "the train never moved";
    ASSERT_EQ(first.trainAtEachSecond.size(), second.trainAtEachSecond.size());
    for (size_t s = 0; s < first.trainAtEachSecond.size(); ++s) {
        ASSERT_EQ(first.trainAtEachSecond[s], second.trainAtEachSecond[s]) << "the train differs at second " << s + 1;
    }
    EXPECT_EQ(first.scenery, second.scenery) << "the scenery was laid out differently";
    EXPECT_EQ(first.store, second.store);
}

TEST_P(Determinism, TwoRunsOfTheGameDumpTheSameStore) {
    ASSERT_FALSE(test_support::GameBinary().empty()) << "TRAINSIM_BINARY is not set";
    const test_support::GameResult first = RunLevel(GetParam());
    const test_support::GameResult second = RunLevel(GetParam());
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    const std::vector<std::string> keys = DumpedKeys(first.output);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "TotalCoins=2000"), keys.end()) << first.output;
    EXPECT_EQ(keys, DumpedKeys(second.output));
    for (const char* name : {"position_hash=", "scenery_hash="}) {
        const std::string hash = StatsHashOf(first.output, name);
        EXPECT_EQ(hash.size(), 16u) << name << " in " << first.output;
        EXPECT_EQ(hash, StatsHashOf(second.output, name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingLevels, Determinism, ::testing::Values("Level1", "Level2"));

}  // namespace
