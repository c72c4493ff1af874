#pragma once
// One run of a driving level as the player drove it: the state of the driver's
// controls each time it changed (lever, brake, gear toggles, points choice,
// doors, camera view), stamped with the fixed step and the frame it changed in,
// and the way the train went (its front, metres along the route, every
// kTraceSteps fixed steps), with the run's result. Replaying the inputs at their
// stamps drives the same run again; the way draws the ghost without simulating it.
//
// Stamps: `step` counts the fixed steps run since the level's first frame; `frame`
// counts the frames (with game time passing) since the last frame that ran a
// step, 0 for that frame itself; `late` tells the two moments of a frame a change
// is taken at: early (before the frame's updates, as the screen's touches are)
// or late (after the drivers' updates, as the keyboard's and the drivers' levers
// are). In a headless run (fixed frames) a stamp names one moment exactly.
//
// Stored as one line of text (Encode / Decode), its parts ended by '|': a
// header, one part per change with only the fields that changed, and the way as
// decimetre steps. Decode refuses any
// text that is not one it could have written, and the sizes it would hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The driver's controls at one moment.
struct ControlState {
    /// The throttle lever on screen (0–1).
    float lever = 0.0f;
    bool brake = false;
    /// The gear toggles: bit 0 the normal layout's is on, bit 1 the cab's.
    std::uint8_t gear = 0;
    /// The points choice: −1 left, 0 straight on, +1 right.
    std::int8_t turn = 0;
    /// The camera view 0 … 3.
    std::int8_t camera = 0;
    /// Presses of the door controls since the level started.
    std::int32_t doorOpenings = 0;
    std::int32_t doorClosings = 0;

    bool operator==(const ControlState&) const = default;
};

struct RunStamp {
    std::int32_t step = 0;
    std::int32_t frame = 0;
    bool late = false;

    /// Earlier moments first: by step, then frame, early before late.
    bool operator<(const RunStamp& other) const;
    bool operator==(const RunStamp&) const = default;
};

/// The controls as they stood from `at` on.
struct RunInput {
    RunStamp at;
    ControlState state;
};

struct RunRecording {
    static constexpr int kVersion = 1;
    /// Fixed steps between two points of the way.
    static constexpr std::int32_t kTraceSteps = 10;
    /// The most changes and points a recording holds (a run of hours).
    static constexpr size_t kMaxInputs = 200000;
    static constexpr size_t kMaxTrace = 200000;

    int level = 0;
    /// The locomotive driven (0 … 8).
    int train = 0;
    /// Fixed steps from the level's first frame to the completion.
    std::int32_t steps = 0;
    std::int32_t milliseconds = 0;
    std::int32_t stars = 0;
    /// Metres of the front past the stop board at the completion.
    float stopOffset = 0.0f;
    /// Where every object stood at the completion (engine::PositionHash of the
    /// loaded scenes) and where the player's train did (its cars only).
    std::uint64_t sceneHash = 0;
    std::uint64_t trainHash = 0;
    /// Every change of the controls in order; the first is the state at the start.
    std::vector<RunInput> inputs;
    /// The front's metres along the route at steps 0, kTraceSteps, 2 × kTraceSteps, …
    std::vector<float> way;

    std::string Encode() const;
    static std::optional<RunRecording> Decode(std::string_view text);

    /// The front's metres along the route `step` fixed steps into the run
    /// (between two points, in proportion; after the last, the last); 0 without a way.
    float FrontAt(double step) const;
    /// The fixed step (fractional) at which the front first reached `front`
    /// metres along the route, or nothing when it never did.
    std::optional<double> StepAt(float front) const;
};

}  // namespace game
