// The quality chooser fed the frame timings of simulated devices: what it picks,
// what it remembers, and that a slow stretch, a scene's first seconds or the
// display's vsync do not mislead it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/QualityChooser.h"
#include "platform/store/MemoryStore.h"

namespace {

using engine::GraphicsQuality;
using engine::QualityChooser;

constexpr double kVsyncMs = 1000.0 / 60.0;

/// What drawing a frame costs on a device, per quality (low, medium, high).
struct Device {
    double drawMs[3];          ///< the CPU's part, up to the swap
    double gpuMs[3];           ///< the GPU's part
    bool timerQueries = true;  ///< the GL reports the GPU's part
    bool vsync = false;        ///< frames wait for a 60 Hz display
    double pixelShare = 0.0;   ///< share of the cost that goes with the render scale's pixels
    /// A stretch when something else takes the machine: every cost times `busyFactor`.
    double busyFrom = -1.0, busyTo = -1.0, busyFactor = 1.0;
    /// Every `sceneEvery` seconds a scene comes in: its first `heavySeconds` cost
    /// `heavyMs` a frame, the `warmSeconds` after them `warmMs`.
    double sceneEvery = 0.0, heavySeconds = 0.0, heavyMs = 0.0, warmSeconds = 0.0, warmMs = 0.0;
};

struct Case {
    const char* name;
    Device device;
    const char* stored;   ///< "GraphicsQuality" before the run (nullptr: a first run)
    const char* setting;  ///< the player's graphics setting (nullptr: never set)
    bool renderScale;     ///< the renderer has a render scale (the browser build)
    bool overrunByInterval;
    double seconds;
    GraphicsQuality expected;
    const char* expectedStored;  ///< "<none>": nothing stored
    GraphicsQuality lowestSeen;  ///< the lowest quality drawn at along the way
    float minScale = 1.0f, maxScale = 1.0f;  ///< where the render scale ends
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

/// Drives a chooser with the device's frames for the case's seconds.
struct DeviceRun {
    engine::MemoryStore store;
    GraphicsQuality quality = GraphicsQuality::Low;
    float scale = 1.0f;
    std::vector<GraphicsQuality> applied;
    GraphicsQuality lowest = GraphicsQuality::High;
    std::vector<double> scaleChangedAt;  ///< seconds into the run
    double now = 0.0;

    explicit DeviceRun(const Case& c) {
        if (c.stored != nullptr) store.SetString(QualityChooser::kKey, c.stored);
        if (c.setting != nullptr) store.SetString(engine::GraphicsSetting::kKey, c.setting);
        QualityChooser::Knobs knobs;
        knobs.setQuality = [this](GraphicsQuality q) {
            quality = q;
            applied.push_back(q);
        };
        if (c.renderScale) {
            knobs.setRenderScale = [this](float s) {
                if (s != scale) scaleChangedAt.push_back(now);
                scale = s;
            };
            knobs.minRenderScale = 0.5f;
        }
        knobs.overrunByInterval = c.overrunByInterval;
        QualityChooser chooser(store, std::move(knobs));
        const Device& d = c.device;
        double& t = now;
        double sceneAt = 0.0;
        while (t < c.seconds) {
            if (d.sceneEvery > 0.0 && t >= sceneAt + d.sceneEvery) {
                sceneAt = t;
                chooser.OnSceneLoaded();
            }
            const int q = static_cast<int>(quality);
            const double pixels = 1.0 - d.pixelShare + d.pixelShare * static_cast<double>(scale * scale);
            double factor = t >= d.busyFrom && t < d.busyTo ? d.busyFactor : 1.0;
            double draw = d.drawMs[q] * factor * pixels;
            double gpu = d.gpuMs[q] * factor * pixels;
            if (d.sceneEvery > 0.0 && t - sceneAt < d.heavySeconds) {
                draw = gpu = d.heavyMs;
            } else if (d.sceneEvery > 0.0 && t - sceneAt < d.heavySeconds + d.warmSeconds) {
                draw = gpu = d.warmMs;
            }
            const double cost = std::max(draw, gpu);
            const double interval = d.vsync ? std::ceil(cost / kVsyncMs - 1e-9) * kVsyncMs : cost + 1.0;
            chooser.OnFrame(QualityChooser::Frame{draw, d.timerQueries ? gpu : -1.0, interval, interval / 1000.0});
            lowest = std::min(lowest, quality);
            t += interval / 1000.0;
        }
        EXPECT_EQ(chooser.Quality(), quality);
        EXPECT_EQ(chooser.RenderScale(), scale);
    }
    std::string Stored() const {
        return store.HasKey(QualityChooser::kKey) ? store.GetString(QualityChooser::kKey) : "<none>";
    }
};

constexpr GraphicsQuality kLow = GraphicsQuality::Low;
constexpr GraphicsQuality kMedium = GraphicsQuality::Medium;
constexpr GraphicsQuality kHigh = GraphicsQuality::High;

// Devices: {draw ms low, medium, high}, {GPU ms low, medium, high}, ...
const Device kFastGpuUnderVsync{{1.5, 1.8, 2.2}, {2.0, 3.0, 5.0}, true, true};
const Device kSoftwareRenderer{{8.0, 16.0, 32.0}, {1.0, 2.0, 4.0}};  // llvmpipe: most of it on the CPU
const Device kSoftwareRendererNoTimer{{8.0, 16.0, 32.0}, {0, 0, 0}, false};
const Device kRoomForMedium{{5.0, 10.0, 30.0}, {1.0, 2.0, 3.0}};
const Device kMediumOverruns{{4.0, 20.0, 40.0}, {1.0, 2.0, 3.0}};
const Device kEveryLevelOverruns{{30.0, 50.0, 80.0}, {1.0, 2.0, 3.0}};
const Device kHeavierScene{{5.0, 25.0, 40.0}, {1.0, 2.0, 3.0}};
const Device kFitsMediumOnly{{5.0, 12.0, 40.0}, {1.0, 2.0, 3.0}};
/// A machine that is busy for 10 s (every frame four times as dear) and quiet again.
const Device kBusyStretch{{1.0, 1.5, 2.0}, {3.0, 6.0, 20.0}, true, true, 0.0, 20.0, 30.0, 4.0};
/// Each scene's first 2.5 s build shaders and upload pictures (100 ms frames),
/// and its first view costs a little over the budget for a second and a half.
const Device kSlowSceneStarts{{1.0, 1.5, 2.0}, {2.0, 3.0, 5.0}, true, true, 0.0, -1.0, -1.0, 1.0,
                              20.0, 2.5, 100.0, 1.5, 20.0};
/// A two-second hiccup (another program starts).
const Device kHiccup{{1.0, 1.5, 2.0}, {2.0, 3.0, 5.0}, true, true, 0.0, 20.0, 22.0, 8.0};
/// A phone whose cost is almost all pixels: High at full scale is 25 ms.
const Device kPhoneHighFitsScaled{{1.0, 1.0, 1.0}, {6.0, 12.0, 25.0}, true, true, 0.95};
const Device kPhoneHighTooDear{{1.0, 1.0, 1.0}, {10.0, 20.0, 84.0}, true, true, 0.95};
/// A browser without timer queries: the GPU's time only shows in the frame interval.
const Device kBrowserHiddenGpu{{2.0, 2.0, 2.0}, {4.0, 10.0, 30.0}, false, true};

class QualityChooserPicks : public ::testing::TestWithParam<Case> {};

TEST_P(QualityChooserPicks, PicksAndRemembers) {
    const Case& c = GetParam();
    const DeviceRun run(c);
    EXPECT_EQ(run.quality, c.expected) << engine::GraphicsQualityName(run.quality);
    EXPECT_EQ(run.Stored(), c.expectedStored);
    EXPECT_EQ(run.lowest, c.lowestSeen) << engine::GraphicsQualityName(run.lowest);
    EXPECT_GE(run.scale, c.minScale);
    EXPECT_LE(run.scale, c.maxScale);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, QualityChooserPicks,
    ::testing::Values(
        // A first run starts at Low and steps up while the next level would fit.
        Case{"FastGpuUnderVsyncReachesHigh", kFastGpuUnderVsync, nullptr, nullptr, false, false, 60, kHigh, "high", kLow},
        Case{"SoftwareRendererStaysLow", kSoftwareRenderer, nullptr, nullptr, false, false, 120, kLow, "low", kLow},
        Case{"SoftwareRendererWithoutTimerQueriesStaysLow", kSoftwareRendererNoTimer, nullptr, nullptr, false, false,
             120, kLow, "low", kLow},
        Case{"RoomForMediumOnly", kRoomForMedium, nullptr, nullptr, false, false, 120, kMedium, "medium", kLow},
        Case{"MediumTriedOverrunsAndIsLeft", kMediumOverruns, nullptr, nullptr, false, false, 300, kLow, "low", kLow},
        Case{"EveryLevelOverrunsStaysLow", kEveryLevelOverruns, nullptr, nullptr, false, false, 60, kLow, "low", kLow},
        Case{"UnknownStoredValueIsMeasuredAfresh", kRoomForMedium, "ultra", nullptr, false, false, 120, kMedium,
             "medium", kLow},
        // A remembered level is used at once; only a sustained overrun lowers it.
        Case{"RememberedLevelThatFitsIsKept", kFitsMediumOnly, "medium", nullptr, false, false, 120, kMedium, "medium",
             kMedium},
        Case{"HeavierSceneLowersTheRememberedLevel", kHeavierScene, "medium", nullptr, false, false, 120, kLow, "low",
             kLow},
        Case{"BusyStretchLowersOnlyForAWhile", kBusyStretch, "medium", nullptr, false, false, 150, kMedium, "medium",
             kLow},
        Case{"SlowFirstSecondsOfEachSceneAreLeftOut", kSlowSceneStarts, "high", nullptr, false, false, 120, kHigh,
             "high", kHigh},
        Case{"ShortHiccupIsRiddenOut", kHiccup, "high", nullptr, false, false, 60, kHigh, "high", kHigh},
        // The player's fixed pick is kept, whatever the frames cost.
        Case{"PlayerPicksHighOnASlowDevice", kEveryLevelOverruns, nullptr, "high", false, false, 60, kHigh, "<none>",
             kHigh},
        Case{"PlayerPicksLowOnAFastGpu", kFastGpuUnderVsync, "high", "low", false, false, 60, kLow, "high", kLow},
        Case{"PlayerSettingAutoChoosesAsEver", kFastGpuUnderVsync, nullptr, "auto", false, false, 60, kHigh, "high",
             kLow},
        // With a render scale, slow frames lower the scale first, then the quality.
        Case{"PhoneKeepsHighAtALowerScale", kPhoneHighFitsScaled, "high", nullptr, true, false, 120, kHigh, "high",
             kHigh, 0.6f, 0.8f},
        Case{"PhoneLowersQualityOnceTheScaleIsAtItsFloor", kPhoneHighTooDear, "high", nullptr, true, false, 120,
             kMedium, "medium", kMedium, 0.55f, 0.8f},
        Case{"FixedPickStillScales", kPhoneHighFitsScaled, nullptr, "high", true, false, 120, kHigh, "<none>", kHigh,
             0.6f, 0.8f},
        // A browser without timer queries: frames that come at 30 Hz count as overruns.
        Case{"BrowserWithoutTimerQueriesLeavesALevelThatSlowsTheDisplay", kBrowserHiddenGpu, nullptr, nullptr, false,
             true, 200, kMedium, "medium", kLow}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(QualityChooser, ABrowserWithoutTimerQueriesSettlesItsRenderScale) {
    // The GPU's time shows only in the frame interval, so a larger scale cannot
    // be seen to fit before it is tried: the tries must thin out.
    const Device phone{{1.0, 1.0, 1.0}, {6.0, 12.0, 30.0}, false, true, 0.95};
    const Case c{"", phone, "high", nullptr, true, true, 400, kHigh, "high", kHigh, 0.5f, 0.85f};
    const DeviceRun run(c);
    EXPECT_EQ(run.quality, kHigh);
    EXPECT_GE(run.scale, 0.5f);
    EXPECT_LE(run.scale, 0.85f);
    const auto late = std::count_if(run.scaleChangedAt.begin(), run.scaleChangedAt.end(), [](double t) { return t > 200.0; });
    EXPECT_LE(late, 4) << "the scale keeps swinging: " << run.scaleChangedAt.size() << " changes in all";
}

TEST(QualityChooser, ThePlayersSettingTakesEffectWhileRunning) {
    engine::MemoryStore store;
    store.SetString(QualityChooser::kKey, "medium");
    GraphicsQuality quality = GraphicsQuality::Low;
    QualityChooser::Knobs knobs;
    knobs.setQuality = [&quality](GraphicsQuality q) { quality = q; };
    QualityChooser chooser(store, std::move(knobs));
    const auto frames = [&chooser](int count) {
        for (int i = 0; i < count; ++i) chooser.OnFrame(QualityChooser::Frame{9.0, 9.0, kVsyncMs, kVsyncMs / 1000.0});
    };
    EXPECT_EQ(quality, kMedium);
    frames(60);
    engine::GraphicsSetting::Write(store, kHigh);
    frames(30);  // within half a second
    EXPECT_EQ(quality, kHigh);
    EXPECT_EQ(chooser.Fixed(), std::optional<GraphicsQuality>(kHigh));
    engine::GraphicsSetting::Write(store, std::nullopt);
    frames(30);
    EXPECT_EQ(quality, kMedium) << "back to auto: from the level that was found to fit";
    EXPECT_EQ(store.GetString(engine::GraphicsSetting::kKey), "auto");
}

}  // namespace
