/*
 * Turns each frame's timings into decisions to lower or raise the render scale and the quality
 * level. OnFrame gathers costs into stretches and hands each stretch's medians to EndStretch,
 * which counts overruns and room in a row and calls StepDown or StepUp. Those go through
 * SetQuality and SetScale, which turn the knob and call Settle, so measuring starts afresh after a
 * change. Time is the sum of the frames' seconds, so the waits run only while frames are reported.
 */
#include "platform/app/QualityChooser.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

namespace {

GraphicsQuality Lower(GraphicsQuality q) {
    return q == GraphicsQuality::High ? GraphicsQuality::Medium : GraphicsQuality::Low;
}

GraphicsQuality Higher(GraphicsQuality q) {
    return q == GraphicsQuality::Low ? GraphicsQuality::Medium : GraphicsQuality::High;
}

// Indexes retryAt_ and retryWait_, which have three entries, so the enum's values must stay within
// 0 to 2.
int Index(GraphicsQuality q) { return static_cast<int>(q); }

/// The median of `values` (reordered).
double Median(std::vector<double>& values) {
    // The values must not be empty; OnFrame waits for kMinStretchFrames of them. An even count
    // gives the upper middle one: index 5 of 10.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

std::string Scale(float scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(scale));
    return text;
}

}  // namespace

QualityChooser::QualityChooser(KeyValueStore& store, Knobs knobs) : store_(store), knobs_(std::move(knobs)) {
    fixed_ = GraphicsSetting::Read(store_);
    GraphicsQuality remembered = GraphicsQuality::Low;
    if (store_.HasKey(kKey) && ParseGraphicsQuality(store_.GetString(kKey), remembered)) {
        quality_ = remembered;
    } else if (!fixed_) {
        held_ = 0;  // nothing known yet: the starting level is remembered once it holds
    }
    if (fixed_) quality_ = *fixed_;
    costs_.reserve(256);
    intervals_.reserve(256);
    // Called directly, since SetQuality does nothing when the level is unchanged and the renderer
    // would not be told the starting one.
    if (knobs_.setQuality) knobs_.setQuality(quality_);
    if (HasScale()) knobs_.setRenderScale(scale_);
    Settle(kSceneSettleSeconds);
}

void QualityChooser::OnSceneLoaded() { Settle(kSceneSettleSeconds); }

void QualityChooser::Settle(double seconds) {
    // The longer wait wins, so a quality change just after a scene load does not shorten the
    // scene's three seconds.
    settle_ = std::max(settle_, seconds);
    costs_.clear();
    intervals_.clear();
    stretchSeconds_ = 0.0;
    overruns_ = 0;
    rooms_ = 0;
}

void QualityChooser::ReadSetting() {
    const std::optional<GraphicsQuality> fixed = GraphicsSetting::Read(store_);
    if (fixed == fixed_) return;
    fixed_ = fixed;
    if (fixed_) {
        LogInfo(std::string("graphics: ") + GraphicsQualityName(*fixed_) + " quality, as set by the player");
        SetQuality(*fixed_);
        held_ = -1;
    } else {
        // Back to auto: from the level found to fit (the one in use when none was found yet).
        GraphicsQuality remembered = quality_;
        if (!store_.HasKey(kKey) || !ParseGraphicsQuality(store_.GetString(kKey), remembered)) held_ = 0;
        LogInfo(std::string("graphics: chosen by the game again, from ") + GraphicsQualityName(remembered));
        SetQuality(remembered);
    }
}

void QualityChooser::OnFrame(const Frame& frame) {
    const double seconds = std::max(0.0, frame.seconds);
    now_ += seconds;
    if (now_ >= nextPoll_) {
        nextPoll_ = now_ + kSettingPollSeconds;
        ReadSetting();
    }
    // A GPU time that came back earlier stands in for frames without one; until the first arrives,
    // the -1 leaves drawMs as the cost.
    if (frame.gpuMs >= 0.0) lastGpuMs_ = frame.gpuMs;
    if (settle_ > 0.0) {
        settle_ -= seconds;
        return;
    }
    costs_.push_back(std::max(frame.drawMs, lastGpuMs_));
    intervals_.push_back(frame.intervalMs);
    stretchSeconds_ += seconds;
    // Both must be met: at 5 frames a second the ten frames take two seconds.
    if (stretchSeconds_ < kStretchSeconds || static_cast<int>(costs_.size()) < kMinStretchFrames) return;
    const double cost = Median(costs_);
    const double interval = Median(intervals_);
    costs_.clear();
    intervals_.clear();
    stretchSeconds_ = 0.0;
    EndStretch(cost, interval);
}

bool QualityChooser::MayStepUpTo(GraphicsQuality next) const { return now_ >= retryAt_[Index(next)]; }

void QualityChooser::EndStretch(double cost, double interval) {
    // With a budget of 16.67 ms, the interval test trips above 20.83 ms.
    const bool overrun = cost > kBudgetMs || (knobs_.overrunByInterval && interval > kBudgetMs * kIntervalOverrun);
    if (overrun) {
        rooms_ = 0;
        if (++overruns_ >= kOverrunStretches) StepDown(cost);
        return;
    }
    overruns_ = 0;
    // Runs before a step up in the same stretch, so a level that held is remembered before the
    // next is tried. An overrun pauses this count but does not reset it.
    if (!fixed_ && held_ >= 0 && ++held_ >= kHoldStretches) {
        held_ = -1;
        Remember(quality_);
    }
    // Cost is taken to grow with the pixels, the square of the scale: going from 0.85 to 1
    // multiplies it by 1.384, so 9 ms becomes 12.46 ms, just under the 12.5 ms allowed.
    const float larger = std::min(1.0f, scale_ / kScaleStep);
    const bool scaleRoom = HasScale() && scale_ < 1.0f && now_ >= scaleRetryAt_ &&
                           cost * static_cast<double>(larger * larger / (scale_ * scale_)) < kBudgetMs * kScaleRoomShare;
    const bool qualityRoom = !fixed_ && quality_ != GraphicsQuality::High && (!HasScale() || scale_ >= 1.0f) &&
                             MayStepUpTo(Higher(quality_)) && cost < kBudgetMs * kRoomShare;
    rooms_ = scaleRoom || qualityRoom ? rooms_ + 1 : 0;
    if (rooms_ >= kRoomStretches) StepUp(cost);
}

void QualityChooser::StepDown(double cost) {
    overruns_ = 0;
    // Built before the change so that it names the level that was too slow.
    const std::string why = "frames take " + Ms(cost) + " at " + GraphicsQualityName(quality_) + " quality";
    if (HasScale() && scale_ > knobs_.minRenderScale) {
        if (knobs_.overrunByInterval) {
            scaleRetryAt_ = now_ + scaleRetryWait_;
            scaleRetryWait_ *= 2.0;
        }
        SetScale(std::max(knobs_.minRenderScale, scale_ * kScaleStep));
        LogInfo("graphics: " + why + "; render scale " + Scale(scale_));
        return;
    }
    if (fixed_) return;
    if (quality_ == GraphicsQuality::Low) {
        Remember(quality_);  // as low as it goes: this device's level for now
        return;
    }
    // The wait belongs to the level being left: if High overruns at 100 s it is barred until 130
    // s, and its next wait is 60 s.
    const int over = Index(quality_);
    retryAt_[over] = now_ + retryWait_[over];
    retryWait_[over] *= 2.0;
    held_ = -1;
    SetQuality(Lower(quality_));
    Remember(quality_);
    LogInfo("graphics: " + why + "; " + GraphicsQualityName(quality_) + " quality");
}

void QualityChooser::StepUp(double cost) {
    rooms_ = 0;
    const std::string why = "frames take " + Ms(cost) + " at " + GraphicsQualityName(quality_) + " quality";
    if (HasScale() && scale_ < 1.0f) {
        SetScale(std::min(1.0f, scale_ / kScaleStep));
        LogInfo("graphics: " + why + "; render scale " + Scale(scale_));
        return;
    }
    SetQuality(Higher(quality_));
    held_ = 0;
    LogInfo("graphics: " + why + "; trying " + GraphicsQualityName(quality_));
}

void QualityChooser::SetQuality(GraphicsQuality quality) {
    if (quality == quality_) return;
    quality_ = quality;
    if (knobs_.setQuality) knobs_.setQuality(quality_);
    Settle(kChangeSettleSeconds);
}

void QualityChooser::SetScale(float scale) {
    scale_ = scale;
    // There is no check for an empty function here: the callers test HasScale first.
    knobs_.setRenderScale(scale_);
    Settle(kChangeSettleSeconds);
}

void QualityChooser::Remember(GraphicsQuality quality) {
    const char* name = GraphicsQualityName(quality);
    if (!store_.HasKey(kKey) || store_.GetString(kKey) != name) store_.SetString(kKey, name);
}

}  // namespace engine
