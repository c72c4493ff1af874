/*
 * Feeds a QualityChooser made-up frame times and checks which quality it picks, applies and
 * stores. The chooser hands each pick to a callback that sets the fake renderer's quality, and Run
 * reports the frame time of that quality, so a pick changes the timings the chooser sees next. The
 * store belongs to the fixture, so a test can plant a remembered value and read the stored one
 * afterwards. Planting must come before Start, because a remembered pick is applied while the
 * chooser is being created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/QualityChooser.h"
#include "platform/store/MemoryStore.h"

namespace {

using engine::GraphicsQuality;
using engine::QualityChooser;

/// A renderer stand-in whose frames take `ms[quality]` milliseconds.
struct FakeRenderer {
    double ms[3] = {5.0, 10.0, 20.0};  // low, medium, high
    GraphicsQuality quality = GraphicsQuality::Low;
    // Records each call of the callback in order, so a test can tell one change from several that
    // end at the same quality.
    std::vector<GraphicsQuality> applied;

    double FrameMs() const { return ms[static_cast<int>(quality)]; }
};

class QualityChooserTest : public ::testing::Test {
protected:
    void Forget() { store_ = engine::MemoryStore{}; }
    std::unique_ptr<QualityChooser> Start() {
        return std::make_unique<QualityChooser>(store_, [this](GraphicsQuality q) {
            renderer_.quality = q;
            renderer_.applied.push_back(q);
        });
    }
    void Run(QualityChooser& chooser, int frames) {
        // The frame time is looked up anew for each frame, so a change of quality in the middle of
        // a run takes effect on the next one.
        for (int i = 0; i < frames; ++i) chooser.OnFrame(renderer_.FrameMs());
    }
    // The placeholder tells a key that was never stored apart from any stored name.
    std::string Stored() const { return store_.HasKey(QualityChooser::kKey) ? store_.GetString(QualityChooser::kKey) : "<none>"; }

    engine::MemoryStore store_;
    FakeRenderer renderer_;
};

TEST_F(QualityChooserTest, StepsUpWhileThereIsRoomAndRemembersThePick) {
    struct Case {
        double ms[3];
        GraphicsQuality expected;
        const char* stored;
    };
    // With {3, 6, 12} each step up fits, so the pick is High. With {5, 10, 30} Medium fits but
    // High would not. The last row is slow even at Low, which is still the answer because nothing
    // lies below it.
    for (const Case& c : {Case{{3, 6, 12}, GraphicsQuality::High, "high"}, Case{{5, 10, 30}, GraphicsQuality::Medium, "medium"},
                          Case{{4, 20, 40}, GraphicsQuality::Low, "low"},  // tried Medium, which overran
                          Case{{9, 24, 40}, GraphicsQuality::Low, "low"}, Case{{30, 50, 80}, GraphicsQuality::Low, "low"}}) {
        SCOPED_TRACE(c.stored);
        Forget();
        // Also clears the quality and the list of changes left by the previous row.
        renderer_ = FakeRenderer{};
        std::copy(std::begin(c.ms), std::end(c.ms), renderer_.ms);
        auto chooser = Start();
        EXPECT_EQ(renderer_.quality, GraphicsQuality::Low);  // starts at the bottom
        EXPECT_FALSE(chooser->Chosen());
        Run(*chooser, QualityChooser::kSettleFrames);  // the first frames do not count, however fast
        EXPECT_EQ(renderer_.quality, GraphicsQuality::Low);
        // Three rounds of settling and sampling leave room to measure each of the three qualities
        // once.
        Run(*chooser, 3 * (QualityChooser::kSettleFrames + QualityChooser::kSampleFrames));
        EXPECT_TRUE(chooser->Chosen());
        EXPECT_EQ(renderer_.quality, c.expected);
        EXPECT_EQ(chooser->Quality(), c.expected);
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(QualityChooserTest, ARememberedPickIsUsedAtOnceAndOnlyLoweredByASlowScene) {
    store_.SetString(QualityChooser::kKey, "medium");
    renderer_.ms[1] = 12.0;
    auto chooser = Start();
    // No frame has run yet, so the remembered pick was applied during construction, once, without
    // passing through Low.
    ASSERT_EQ(renderer_.applied, std::vector<GraphicsQuality>{GraphicsQuality::Medium});
    EXPECT_TRUE(chooser->Chosen());
    Run(*chooser, 1000);
    EXPECT_EQ(renderer_.applied.size(), 1u);  // fits: no change, never a step up
    // A heavier scene: a little over the budget is tolerated, well over it steps down.
    renderer_.ms[1] = 18.0;
    Run(*chooser, 1000);
    EXPECT_EQ(renderer_.quality, GraphicsQuality::Medium);
    renderer_.ms[1] = 25.0;
    // One settling period and one watch period are enough to step down. The 1000 frames at 18 ms
    // before this did not trigger it, so the change comes from the 25 ms frames.
    Run(*chooser, QualityChooser::kSettleFrames + QualityChooser::kWatchFrames);
    EXPECT_EQ(renderer_.quality, GraphicsQuality::Low);
    // The lowered quality replaces the remembered one, so the next start begins there.
    EXPECT_EQ(Stored(), "low");
}

TEST_F(QualityChooserTest, AnUnknownStoredValueIsMeasuredAfresh) {
    // A name that is not one of the qualities counts as no pick at all. Measuring then gives
    // Medium, since High keeps its default 20 ms here, and that overwrites the unknown value.
    store_.SetString(QualityChooser::kKey, "ultra");
    renderer_.ms[0] = 5.0;
    renderer_.ms[1] = 10.0;
    auto chooser = Start();
    EXPECT_FALSE(chooser->Chosen());
    Run(*chooser, 3 * (QualityChooser::kSettleFrames + QualityChooser::kSampleFrames));
    EXPECT_EQ(Stored(), "medium");
}

}  // namespace
