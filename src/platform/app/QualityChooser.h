#pragma once
// Picks the renderer's quality from how long frames take on this machine and
// remembers the pick in the save store ("GraphicsQuality": "low", "medium" or
// "high"). A remembered pick is used as it is. Without one the run starts at
// Low (the first frames come soonest and a slow machine never pays for the
// higher levels); after a few frames to settle (the first ones build shaders
// and upload textures) it measures the median render time of a stretch of
// frames, and while that leaves room for the next level (under kStepUpShare of
// a 60 Hz frame: each level up costs about twice the time on a software
// renderer) it steps up and measures again; a level that overruns the budget
// steps back down. The pick is stored once it is settled. Later, a scene that
// is too slow for the stored level (median over a longer stretch more than a
// fifth over the budget) steps it down again; it never steps up by itself then.

#include <functional>
#include <vector>

#include "platform/render/RenderSystem.h"

namespace engine {

class KeyValueStore;

class QualityChooser {
public:
    static constexpr const char* kKey = "GraphicsQuality";
    static constexpr double kBudgetMs = 1000.0 / 60.0;
    static constexpr double kStepUpShare = 0.45;  ///< of the budget: below it the next level is tried
    static constexpr int kSettleFrames = 20;      ///< frames left out after a start or a change
    static constexpr int kSampleFrames = 45;      ///< frames measured while choosing
    static constexpr int kWatchFrames = 180;      ///< frames measured while watching a stored pick

    /// `apply` sets the renderer's quality; it is called here with the starting level.
    QualityChooser(KeyValueStore& store, std::function<void(GraphicsQuality)> apply);

    /// After each rendered frame, with how long it took to draw.
    void OnFrame(double renderMs);

    GraphicsQuality Quality() const { return quality_; }
    /// True once a pick is stored (remembered from before or measured now).
    bool Chosen() const { return chosen_; }

private:
    void Set(GraphicsQuality quality);
    void Choose(GraphicsQuality quality);
    double Median();

    KeyValueStore& store_;
    std::function<void(GraphicsQuality)> apply_;
    GraphicsQuality quality_ = GraphicsQuality::Low;
    bool chosen_ = false;
    int settle_ = kSettleFrames;
    std::vector<double> samples_;
};

}  // namespace engine
