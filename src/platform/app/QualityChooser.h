#pragma once
// Picks the renderer's quality from how long frames take on this machine and
// remembers the pick in the save store ("GraphicsQuality": "low", "medium" or
// "high"). A remembered pick is used as it is. Without one the run starts at
// High; after a few frames to settle (the first ones build shaders and upload
// textures) it measures the median render time of a stretch of frames, and
// while that exceeds a 60 Hz frame it steps down a level and measures again.
// The pick is stored once a stretch fits or Low is reached. Later, a scene that
// is too slow for the stored level (median over a longer stretch more than a
// fifth over the budget) steps it down again; it never steps up by itself.

#include <functional>
#include <vector>

#include "platform/render/RenderSystem.h"

namespace engine {

class KeyValueStore;

class QualityChooser {
public:
    static constexpr const char* kKey = "GraphicsQuality";
    static constexpr double kBudgetMs = 1000.0 / 60.0;
    static constexpr int kSettleFrames = 20;   ///< frames left out after a start or a change
    static constexpr int kSampleFrames = 45;   ///< frames measured while choosing
    static constexpr int kWatchFrames = 180;   ///< frames measured while watching a stored pick

    /// `apply` sets the renderer's quality; it is called here with the starting level.
    QualityChooser(KeyValueStore& store, std::function<void(GraphicsQuality)> apply);

    /// After each rendered frame, with how long it took to draw.
    void OnFrame(double renderMs);

    GraphicsQuality Quality() const { return quality_; }
    /// True once a pick is stored (remembered from before or measured now).
    bool Chosen() const { return chosen_; }

private:
    void Set(GraphicsQuality quality);
    double Median();

    KeyValueStore& store_;
    std::function<void(GraphicsQuality)> apply_;
    GraphicsQuality quality_ = GraphicsQuality::High;
    bool chosen_ = false;
    int settle_ = kSettleFrames;
    std::vector<double> samples_;
};

}  // namespace engine
