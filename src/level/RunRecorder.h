#pragma once
// Records the run of a driving level as the player drives it (RunRecording: the
// controls each time they change, the train's way along the route), or drives a
// recorded run again without the player: it sets the controls as they stood at
// each moment of the recording, at the same moment of the frame.
//
// The controls are taken at two moments of every frame in which game time
// passes, and a replay sets them at the same two: early (this component's
// Update, which runs before every other frame update of the level, and, when the
// frame runs fixed steps, already at its first one, before the train pulls) —
// what the screen's touches changed since the last frame; and late (after the
// drivers' updates, through LateSampler, before the train reads its lever) —
// what the keyboard and the drivers changed in this frame. The level builder
// creates the recorder before every other component of the level and the
// sampler after the drivers, so that both moments fall where they must.
//
// At the completion the level's result asks for the finished recording
// (Finish), with the result and the hashes of where the world stood; a replay
// then compares them with the recording it drove (Verdict).

#include <cstdint>
#include <optional>
#include <string>

#include "level/RouteMap.h"
#include "level/RunRecording.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ScriptRunner;
}  // namespace engine

namespace game {

class TrainController;

class RunRecorder : public engine::Component {
public:
    // ---- scene data ----
    engine::Ref<TrainController> controller;
    /// The level (1 … 11) and the lines, for the way along the route.
    int level = 0;
    RouteMapPtr map;
    float locomotiveHalfLength = 4.5f;

    /// How a replay ended, once the level has completed.
    struct Verdict {
        bool matched = false;
        std::string text;  ///< the replay's and the recording's figures
    };

    /// Drives `recording` from the level's first frame on instead of recording;
    /// false (with the reason) when the level has run already, the recording is of
    /// another level or locomotive.
    bool StartReplay(const RunRecording& recording, std::string* why);
    bool Replaying() const { return replay_.has_value(); }
    /// The run so far, stamped in fixed steps since the level started.
    std::int32_t Steps() const { return steps_; }
    /// The front's metres along the route now (as the last fixed step saw it).
    float Front() const { return front_; }
    /// Seconds of the run so far (fixed steps × their length).
    double RunSeconds() const;

    /// Ends the run at the completion: the recording with its result and the
    /// hashes of where the world and the train stand now. In a replay, also
    /// decides the verdict. `ghostRoot` is left out of the world's hash (a ghost
    /// shown in one run and not in the other).
    RunRecording Finish(std::int32_t stars, float stopOffset, const engine::GameObject* ghostRoot);
    const std::optional<Verdict>& ReplayVerdict() const { return verdict_; }

    /// The late moment of the frame (LateSampler's Update).
    void SampleLate();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    /// Starts the frame's stamp at its first hook; false in a frame where no game time passes.
    bool BeginFrame();
    ControlState Read() const;
    void Take(bool late);
    /// Replay: sets the controls of every recorded change up to `at`.
    void ApplyUpTo(const RunStamp& at);
    void Apply(const ControlState& want);
    void TraceFront();

    RunRecording recording_;
    std::optional<RunRecording> replay_;
    size_t nextInput_ = 0;
    std::optional<Verdict> verdict_;
    ControlState applied_;
    bool started_ = false;
    std::int32_t steps_ = 0;
    std::uint64_t frameSeen_ = ~std::uint64_t{0};
    RunStamp stamp_;
    bool stamped_ = false;
    bool moving_ = false;
    float front_ = 0.0f;
};

/// The script commands `replay-best` (drive the level's stored fastest run again
/// from its first frame), `replay-run TEXT` (drive the given recording) and
/// `expect-replay [T]` (wait until the replay's level completes, print the
/// verdict, and fail unless it drove the same run).
void RegisterReplayCommands(engine::ScriptRunner& runner);

}  // namespace game
