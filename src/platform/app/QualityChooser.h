#pragma once
// Chooses the renderer's quality (and, where the renderer has one, the 3D
// view's render scale) from what each frame costs to draw on this device, and
// remembers the level that fits in the save store ("GraphicsQuality").
//
// What a frame costs: the GPU's own time (timer queries) or, where the GL has
// none, the CPU time of drawing up to the swap; the larger of the two where
// both are known (a software renderer spends on the CPU what a GPU would). The
// swap itself never counts, so a display's vsync does not make a fast GPU look
// slow. In a browser without timer queries, frames that come clearly slower
// than 60 Hz count as overruns too (Knobs::overrunByInterval).
//
// How it decides, in stretches of about a second (their median cost):
// - the first seconds after a scene comes in, and a moment after each change,
//   are left out (shaders are built, pictures uploaded, buffers remade);
// - a sustained overrun (kOverrunStretches stretches in a row over the 60 Hz
//   budget) steps down: the render scale first (where there is one), down to
//   its floor, then the quality; a level that overran is not tried again for a
//   while (kRetrySeconds, doubling each time it overruns again);
// - sustained room (kRoomStretches in a row) steps up: the render scale back
//   to full first, then the quality, when the next level would still fit (each
//   quality costs up to twice the one below on a software renderer; a scale's
//   cost goes with its pixels);
// - a level reached by stepping up is remembered once it has held for a few
//   stretches; a step down is remembered at once, so a run on a busy machine
//   starts where frames were smooth, and steps up again when there is room.
// The player's graphics setting (GraphicsSetting: auto or a fixed level) is
// read from the store as it changes: a fixed level is kept as it is (only the
// render scale still adapts), auto hands the choice back to the chooser.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GraphicsQuality.h"

namespace engine {

class KeyValueStore;

class QualityChooser {
public:
    static constexpr const char* kKey = "GraphicsQuality";
    static constexpr double kBudgetMs = 1000.0 / 60.0;
    static constexpr double kRoomShare = 0.45;       ///< of the budget: below it the next quality is tried
    static constexpr double kScaleRoomShare = 0.75;  ///< a larger render scale is tried when it would cost less
    static constexpr double kIntervalOverrun = 1.25;  ///< of the budget: a frame interval that slow overruns
    static constexpr double kSceneSettleSeconds = 3.0;   ///< left out after a scene comes in
    static constexpr double kChangeSettleSeconds = 1.0;  ///< left out after a change of quality or scale
    static constexpr double kStretchSeconds = 1.0;       ///< one measured stretch
    static constexpr int kMinStretchFrames = 10;         ///< a stretch has at least these frames
    static constexpr int kOverrunStretches = 3;          ///< in a row over the budget: step down
    static constexpr int kRoomStretches = 3;             ///< in a row with room: step up
    static constexpr int kHoldStretches = 3;             ///< a stepped-up quality that held this long is remembered
    static constexpr double kRetrySeconds = 30.0;        ///< before a quality that overran is tried again (doubling)
    /// Judged by frame intervals alone, a larger render scale cannot be seen to
    /// fit: after a step down it is tried again only after this long (doubling).
    static constexpr double kBlindScaleRetrySeconds = 10.0;
    static constexpr float kScaleStep = 0.85f;           ///< one render-scale step down (up: divided by it)
    static constexpr double kSettingPollSeconds = 0.25;  ///< how often the player's setting is read

    /// What the chooser turns.
    struct Knobs {
        std::function<void(GraphicsQuality)> setQuality;
        /// The 3D view's render scale (share of the window's pixels per axis); empty
        /// where the renderer draws at one scale.
        std::function<void(float)> setRenderScale;
        float minRenderScale = 1.0f;
        /// Frames that come much slower than 60 Hz count as overruns (a browser
        /// whose GL has no timer queries: the GPU's time is out of sight there).
        bool overrunByInterval = false;
    };

    /// One drawn frame.
    struct Frame {
        double drawMs = 0.0;      ///< CPU time of drawing, up to the swap
        double gpuMs = -1.0;      ///< GPU time of a recent frame; negative when none came back
        double intervalMs = 0.0;  ///< since the frame before
        double seconds = 0.0;     ///< real time the frame stands for (its interval)
    };

    /// Sets the starting level at once: the player's fixed level, else the
    /// remembered one, else Low (the first frames come soonest, and a slow
    /// device never pays for more); the render scale starts at 1.
    QualityChooser(KeyValueStore& store, Knobs knobs);

    /// A scene has come in: the next seconds are left out.
    void OnSceneLoaded();
    /// After each drawn frame.
    void OnFrame(const Frame& frame);

    GraphicsQuality Quality() const { return quality_; }
    float RenderScale() const { return scale_; }
    /// The player's fixed level, or nothing for auto.
    std::optional<GraphicsQuality> Fixed() const { return fixed_; }

private:
    void ReadSetting();
    void EndStretch(double medianCost, double medianInterval);
    void StepDown(double cost);
    void StepUp(double cost);
    void SetQuality(GraphicsQuality quality);
    void SetScale(float scale);
    void Remember(GraphicsQuality quality);
    void Settle(double seconds);
    bool HasScale() const { return static_cast<bool>(knobs_.setRenderScale) && knobs_.minRenderScale < 1.0f; }
    bool MayStepUpTo(GraphicsQuality next) const;

    KeyValueStore& store_;
    Knobs knobs_;
    GraphicsQuality quality_ = GraphicsQuality::Low;
    float scale_ = 1.0f;
    std::optional<GraphicsQuality> fixed_;
    double now_ = 0.0;          ///< real seconds of frames seen
    double settle_ = 0.0;       ///< seconds still left out
    double nextPoll_ = 0.0;     ///< when the player's setting is read next
    double lastGpuMs_ = -1.0;   ///< the newest GPU time that came back
    std::vector<double> costs_;      ///< this stretch's frames
    std::vector<double> intervals_;
    double stretchSeconds_ = 0.0;
    int overruns_ = 0;          ///< stretches in a row over the budget
    int rooms_ = 0;             ///< stretches in a row with room to step up
    int held_ = -1;             ///< stretches a stepped-up quality has held (-1: nothing to confirm)
    double retryAt_[3] = {0.0, 0.0, 0.0};          ///< per quality: not tried again before this
    double retryWait_[3] = {kRetrySeconds, kRetrySeconds, kRetrySeconds};
    double scaleRetryAt_ = 0.0;  ///< with overrunByInterval: no larger scale before this
    double scaleRetryWait_ = kBlindScaleRetrySeconds;
};

}  // namespace engine
