/*
 * Feeds frame times through a small state machine that settles on a graphics level. OnFrame skips
 * the settling frames, collects samples and acts on their median; `chosen_` decides whether it is
 * still searching or only watching. Set changes the level and restarts the measuring, while Choose
 * also ends the search and stores the result.
 */
#include "platform/app/QualityChooser.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

namespace {

// Low stays Low, so stepping down cannot leave the range; Higher does the same at High.
GraphicsQuality Lower(GraphicsQuality q) {
    return q == GraphicsQuality::High ? GraphicsQuality::Medium : GraphicsQuality::Low;
}

GraphicsQuality Higher(GraphicsQuality q) {
    return q == GraphicsQuality::Low ? GraphicsQuality::Medium : GraphicsQuality::High;
}

}  // namespace

QualityChooser::QualityChooser(KeyValueStore& store, std::function<void(GraphicsQuality)> apply)
    : store_(store), apply_(std::move(apply)) {
    GraphicsQuality remembered = GraphicsQuality::Low;
    // An unreadable stored value counts as no pick, and the search starts from Low.
    if (store_.HasKey(kKey) && ParseGraphicsQuality(store_.GetString(kKey), remembered)) {
        chosen_ = true;
        quality_ = remembered;
    }
    apply_(quality_);
}

void QualityChooser::Set(GraphicsQuality quality) {
    quality_ = quality;
    apply_(quality_);
    settle_ = kSettleFrames;
    // Times measured at the old level would distort the new median.
    samples_.clear();
}

// Needs at least one sample and reorders them, which is harmless because OnFrame clears them next.
// With 45 samples it returns index 22, the middle one.
double QualityChooser::Median() {
    std::nth_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2),
                     samples_.end());
    return samples_[samples_.size() / 2];
}

void QualityChooser::Choose(GraphicsQuality quality) {
    if (quality != quality_) Set(quality);
    chosen_ = true;
    store_.SetString(kKey, GraphicsQualityName(quality_));
    LogInfo(std::string("graphics: ") + GraphicsQualityName(quality_) + " quality");
}

void QualityChooser::OnFrame(double renderMs) {
    if (settle_ > 0) {
        --settle_;
        return;
    }
    samples_.push_back(renderMs);
    const size_t wanted = chosen_ ? kWatchFrames : kSampleFrames;
    if (samples_.size() < wanted) return;
    const double median = Median();
    samples_.clear();
    // The limit is 20 ms, a fifth above the 16.67 ms budget.
    if (chosen_) {
        // A stored pick only ever goes down, and only for a clear overrun.
        if (median > kBudgetMs * 1.2 && quality_ != GraphicsQuality::Low) {
            LogInfo("graphics: frames take " + std::to_string(median) + " ms at " + GraphicsQualityName(quality_) +
                    " quality; lowering it");
            Set(Lower(quality_));
            store_.SetString(kKey, GraphicsQualityName(quality_));
        }
        return;
    }
    if (median > kBudgetMs && quality_ != GraphicsQuality::Low) {
        Choose(Lower(quality_));  // the level below fitted (or is the floor)
        return;
    }
    // Below 7.5 ms (0.45 of 16.67) the next level is tried; 10 ms keeps this one.
    if (median < kBudgetMs * kStepUpShare && quality_ != GraphicsQuality::High) {
        Set(Higher(quality_));
        return;
    }
    Choose(quality_);
}

}  // namespace engine
