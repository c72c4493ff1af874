#include "platform/app/QualityChooser.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

namespace {

GraphicsQuality Lower(GraphicsQuality q) {
    return q == GraphicsQuality::High ? GraphicsQuality::Medium : GraphicsQuality::Low;
}

}  // namespace

QualityChooser::QualityChooser(KeyValueStore& store, std::function<void(GraphicsQuality)> apply)
    : store_(store), apply_(std::move(apply)) {
    GraphicsQuality remembered = GraphicsQuality::High;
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
    samples_.clear();
}

double QualityChooser::Median() {
    std::nth_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2),
                     samples_.end());
    return samples_[samples_.size() / 2];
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
    const double limit = chosen_ ? kBudgetMs * 1.2 : kBudgetMs;
    if (median > limit && quality_ != GraphicsQuality::Low) {
        LogInfo("graphics: frames take " + std::to_string(median) + " ms at " + GraphicsQualityName(quality_) +
                " quality; trying " + GraphicsQualityName(Lower(quality_)));
        Set(Lower(quality_));
        if (chosen_) store_.SetString(kKey, GraphicsQualityName(quality_));
        return;
    }
    if (!chosen_) {
        chosen_ = true;
        store_.SetString(kKey, GraphicsQualityName(quality_));
        LogInfo(std::string("graphics: ") + GraphicsQualityName(quality_) + " quality");
    }
}

}  // namespace engine
