/*
 * Records a level's control changes as stamped inputs, or plays such inputs back through the same
 * controls. BeginFrame gives each moving frame a stamp of step count and frame number; Update and
 * SampleLate then either store what Read sees or apply what the recording holds up to that stamp.
 * FixedUpdate counts the steps, which serve as the run's clock, and traces the train's way. Finish
 * closes the recording with hashes of the world and, in a replay, compares the two runs. The
 * script commands at the end start a replay and wait for its verdict.
 */
#include "level/RunRecorder.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "core/DrivingRecords.h"
#include "core/GameEnums.h"
#include "core/SaveData.h"
#include "level/DrivingStars.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PositionHash.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"

namespace game {

namespace {

/// The most presses a replay makes of one control in one moment (a camera view
/// goes round in at most three, doors follow their recorded counts).
constexpr int kMostPresses = 64;

void AddPose(engine::Fnv1a& h, const engine::GameObject& g) {
    const engine::Transform& t = g.GetTransform();
    const engine::Vec3 p = t.Position();
    const engine::Quat q = t.Rotation();
    h.Add(g.Name());
    for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Add(v);
}

/// Where every object of `root`'s tree stands, in tree order, leaving out the
/// trees `skip` says (the screen, the cameras, the ghost).
template <typename Skip>
void HashTree(engine::Fnv1a& h, const engine::GameObject& root, const Skip& skip) {
    // An explicit stack replaces recursion. The visiting order is part of the hash, so changing it
    // changes the value for the same world.
    std::vector<const engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        const engine::GameObject* g = stack.back();
        stack.pop_back();
        // Leaving here means the children are never pushed, so a skipped object takes its whole
        // subtree with it.
        if (skip(*g)) continue;
        AddPose(h, *g);
        const std::vector<engine::Transform*>& children = g->GetTransform().Children();
        // Children go on in reverse so that the first comes off first: with children B and C, C is
        // pushed, then B, and B's subtree is hashed before C.
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(&(*c)->GetGameObject());
    }
}

/// Where the world stands: every object of the loaded scenes but the screen's
/// (its layout follows the window), the cameras (a finger may turn them) and the ghost.
std::uint64_t WorldHash(const engine::Engine& engine, const engine::GameObject* ghost) {
    engine::Fnv1a h;
    const auto skip = [ghost](const engine::GameObject& g) {
        return &g == ghost || g.GetComponent<engine::Canvas>() != nullptr || g.GetComponent<engine::Camera>() != nullptr;
    };
    for (const engine::Scene* scene : engine.Scenes().LoadedScenes()) {
        h.Add(scene->Name());
        for (const engine::GameObject* root : scene->RootObjects()) HashTree(h, *root, skip);
    }
    return h.Value();
}

std::uint64_t TrainHash(const TrainController* controls) {
    engine::Fnv1a h;
    const int index = GameEnums::i_CurrentTrainSelected;
    if (controls != nullptr && index >= 0 && static_cast<size_t>(index) < controls->trains.size() &&
        controls->trains[static_cast<size_t>(index)] != nullptr) {
        // Nothing is skipped here, so cameras or canvases under the locomotive count in this hash
        // though the world's leaves them out. With no valid selection the result is the hash of no
        // data.
        HashTree(h, *controls->trains[static_cast<size_t>(index)], [](const engine::GameObject&) { return false; });
    }
    return h.Value();
}

std::int8_t TurnOf(std::int32_t turnVal) { return static_cast<std::int8_t>(turnVal < 0 ? -1 : (turnVal > 0 ? 1 : 0)); }

// Compares representations, not values: 0 and -0 differ, and a NaN equals itself when its bits do.
// A replay has to reproduce the exact float, so a tolerance or == would not do.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Figures(const RunRecording& r) {
    return "steps=" + std::to_string(r.steps) + " ms=" + std::to_string(r.milliseconds) + " offset=" +
           std::to_string(r.stopOffset) + " world=" + engine::HashText(r.sceneHash) + " train=" + engine::HashText(r.trainHash);
}

}  // namespace

bool RunRecorder::StartReplay(const RunRecording& recording, std::string* why) {
    const auto refuse = [why](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return false;
    };
    // Steps and inputs are counted from the first frame, so a replay begun later could not line up
    // with its stamps.
    if (started_) return refuse("the level has started already: replay before its first frame");
    if (recording.level != level) return refuse("the recording is of level " + std::to_string(recording.level));
    if (recording.train != GameEnums::i_CurrentTrainSelected) {
        return refuse("the recording was driven with locomotive " + std::to_string(recording.train));
    }
    if (recording.inputs.empty()) return refuse("the recording holds no inputs");
    // Assigned only after every check has passed, so a refusal leaves the recorder as it was. The
    // copy lets the caller's recording go away, and from here on the hooks apply inputs instead of
    // taking them.
    replay_ = recording;
    nextInput_ = 0;
    return true;
}

double RunRecorder::RunSeconds() const { return static_cast<double>(steps_) * engine::FrameClock::kFixedDeltaTime; }

void RunRecorder::Start() { started_ = true; }

bool RunRecorder::BeginFrame() {
    const engine::FrameClock& clock = GetEngine().Clock();
    // Several hooks call this in one frame; the first does the work and the others get the same
    // answer, so the frame number advances once.
    if (clock.FrameCount() == frameSeen_) return moving_;
    frameSeen_ = clock.FrameCount();
    // A frame with fixed steps always moves; otherwise it moves when game time passes (not while paused).
    moving_ = clock.InFixedStep() || clock.DeltaTime() > 0.0;
    // A paused frame leaves the stamp untouched, so pausing for any length of time does not shift
    // the stamps that follow.
    if (!moving_) return false;
    // Frames that begin after the same count of steps are told apart by their number.
    if (stamped_ && stamp_.step == steps_) {
        // For example, three moving frames that begin at step 100 are stamped (100, 0), (100, 1)
        // and (100, 2); the next one beginning at step 101 is (101, 0).
        ++stamp_.frame;
    } else {
        stamp_.step = steps_;
        stamp_.frame = 0;
    }
    stamped_ = true;
    return true;
}

void RunRecorder::FixedUpdate() {
    // Must be read before BeginFrame, which stores this frame's number and would make the test
    // false.
    const bool firstOfFrame = GetEngine().Clock().FrameCount() != frameSeen_;
    BeginFrame();
    // The gear is read by the train's pull in the fixed steps: the screen's touches
    // of this frame must be in place before its first one.
    if (firstOfFrame && replay_) {
        const RunStamp early{stamp_.step, stamp_.frame, false};
        // Walks with its own index and leaves `nextInput_` alone, so Update still applies these
        // same inputs in full later in the frame.
        for (size_t i = nextInput_; i < replay_->inputs.size() && !(early < replay_->inputs[i].at); ++i) {
            // Starting from the controls as they stand and replacing the gear alone makes Apply
            // find no other difference, so lever, brake, turn, camera and doors wait for Update.
            ControlState gearOnly = Read();
            gearOnly.gear = replay_->inputs[i].state.gear;
            Apply(gearOnly);
        }
    }
    // Traced before the count goes up, so the first entry belongs to step 0 and entry n to step n
    // × kTraceSteps.
    if (steps_ % RunRecording::kTraceSteps == 0) TraceFront();
    ++steps_;
}

void RunRecorder::Update() {
    if (!BeginFrame()) return;
    if (replay_) {
        // The early stamp holds back changes recorded late in this same frame; SampleLate applies
        // those.
        ApplyUpTo({stamp_.step, stamp_.frame, false});
    } else {
        Take(false);
    }
}

void RunRecorder::SampleLate() {
    // Relies on Update or FixedUpdate having begun this frame already; otherwise the stamp would
    // be an earlier frame's and the sample is dropped.
    if (frameSeen_ != GetEngine().Clock().FrameCount() || !moving_) return;
    if (replay_) {
        ApplyUpTo({stamp_.step, stamp_.frame, true});
    } else {
        Take(true);
    }
}

ControlState RunRecorder::Read() const {
    ControlState s;
    const TrainController* c = controller.Get();
    if (c == nullptr) return s;
    if (const engine::Scrollbar* lever = c->LiveLever()) s.lever = lever->Value();
    s.brake = c->isBraking;
    // Bit 0 is the first toggle and bit 1 the dashboard one, so both on gives 3. They are kept
    // apart because Apply restores each separately.
    s.gear = static_cast<std::uint8_t>((c->Rev_DriveBtn != nullptr && c->Rev_DriveBtn->IsOn() ? 1 : 0) |
                                       (c->Rev_DriveDashboardBtn != nullptr && c->Rev_DriveDashboardBtn->IsOn() ? 2 : 0));
    s.turn = TurnOf(c->turnVal);
    s.camera = static_cast<std::int8_t>(c->camCount >= 0 && c->camCount <= 3 ? c->camCount : 0);
    s.doorOpenings = c->doorOpenings;
    s.doorClosings = c->doorClosings;
    return s;
}

void RunRecorder::Take(bool late) {
    const ControlState now = Read();
    std::vector<RunInput>& inputs = recording_.inputs;
    // Stores changes only. The first call finds the list empty and stores whatever stands, so a
    // recording opens with the initial state of the controls.
    if (!inputs.empty() && inputs.back().state == now) return;
    // Once the list is full, later changes are dropped silently and the run goes on.
    if (inputs.size() >= RunRecording::kMaxInputs) return;
    inputs.push_back({{stamp_.step, stamp_.frame, late}, now});
}

void RunRecorder::ApplyUpTo(const RunStamp& at) {
    if (!replay_) return;
    // Applies every input that is due, in order, and not just the newest, so intermediate states
    // go through the controls too. `nextInput_` only moves forward, which keeps an input from
    // being applied twice by this path.
    while (nextInput_ < replay_->inputs.size() && !(at < replay_->inputs[nextInput_].at)) {
        Apply(replay_->inputs[nextInput_].state);
        ++nextInput_;
    }
}

void RunRecorder::Apply(const ControlState& want) {
    TrainController* c = controller.Get();
    if (c == nullptr) return;
    // One snapshot decides the lever, brake, gear and turn changes below, while the camera and
    // door loops read the live counters after each press.
    const ControlState now = Read();
    if (!SameBits(now.lever, want.lever)) {
        // Both levers are set because Read takes its value from whichever one is live.
        for (engine::Scrollbar* lever : {c->scrollbar, c->Dashboard_Scrollbar}) {
            if (lever != nullptr) lever->SetValue(want.lever);
        }
    }
    // Goes through the controller's own press and release methods, not the flag, so whatever else
    // they do happens in a replay as well.
    if (now.brake != want.brake) want.brake ? c->BrakePressed() : c->BrakeReleased();
    if (now.gear != want.gear) {
        // Each toggle as it stood; a change calls the gear rule.
        if (c->Rev_DriveBtn != nullptr && c->Rev_DriveBtn->IsOn() != ((want.gear & 1) != 0)) {
            c->Rev_DriveBtn->SetIsOn((want.gear & 1) != 0);
        }
        if (c->Rev_DriveDashboardBtn != nullptr && c->Rev_DriveDashboardBtn->IsOn() != ((want.gear & 2) != 0)) {
            c->Rev_DriveDashboardBtn->SetIsOn((want.gear & 2) != 0);
        }
    }
    if (now.turn != want.turn) want.turn < 0 ? c->TurnLeft() : (want.turn > 0 ? c->TurnRight() : c->TurnNone());
    // The view can only be stepped, so it is pressed until the count matches. The limit ends the
    // loop if the wanted value never comes up.
    for (int i = 0; i < kMostPresses && c->camCount != want.camera; ++i) c->CameraCheck();
    // Door counts are running totals: with 1 opening so far and 3 wanted, the door is opened
    // twice. A call that does not raise the count is retried up to the limit, then given up.
    for (int i = 0; i < kMostPresses && c->doorOpenings < want.doorOpenings; ++i) c->OpenDoor();
    for (int i = 0; i < kMostPresses && c->doorClosings < want.doorClosings; ++i) c->CloseDoor();
}

void RunRecorder::TraceFront() {
    // The chosen locomotive's body, from the level's first step on (its driver starts a frame later).
    const TrainController* c = controller.Get();
    const int index = GameEnums::i_CurrentTrainSelected;
    const engine::GameObject* train = c != nullptr && index >= 0 && static_cast<size_t>(index) < c->trains.size()
                                          ? c->trains[static_cast<size_t>(index)]
                                          : nullptr;
    // The body is looked up from the selected train object and not through TrainManager's static
    // instance, which may not be set yet at the first step.
    const TrainManager* manager = train != nullptr ? train->GetComponentInChildren<TrainManager>(true) : nullptr;
    const engine::Rigidbody* body = manager != nullptr ? manager->GetGameObject().GetComponent<engine::Rigidbody>() : nullptr;
    if (body != nullptr && map != nullptr) front_ = map->Locate(body->Position()).along + locomotiveHalfLength;
    // Added even when no body or map was found, repeating the last known front, so that an entry's
    // index still tells its step. Tracing stops at kMaxTrace.
    if (recording_.way.size() < RunRecording::kMaxTrace) recording_.way.push_back(front_);
}

// Call this while the world still stands as it did at completion, since the hashes are taken here.
// In a replay nothing is sampled, so the returned recording has the figures and the way but no
// inputs.
RunRecording RunRecorder::Finish(std::int32_t stars, float stopOffset, const engine::GameObject* ghostRoot) {
    recording_.level = level;
    recording_.train = GameEnums::i_CurrentTrainSelected;
    recording_.steps = steps_;
    recording_.milliseconds = RunMilliseconds(RunSeconds());
    recording_.stars = stars;
    recording_.stopOffset = stopOffset;
    recording_.sceneHash = WorldHash(GetEngine(), ghostRoot);
    recording_.trainHash = TrainHash(controller.Get());
    if (replay_) {
        const RunRecording& was = *replay_;
        Verdict v;
        // All five figures must agree exactly. Stars are not compared, nor is the traced way.
        v.matched = was.steps == recording_.steps && was.milliseconds == recording_.milliseconds &&
                    SameBits(was.stopOffset, recording_.stopOffset) && was.sceneHash == recording_.sceneHash &&
                    was.trainHash == recording_.trainHash;
        v.text = std::string(v.matched ? "replay matches" : "replay differs") + ": " + Figures(recording_) +
                 "; recorded " + Figures(was);
        engine::LogInfo(v.text);
        verdict_ = std::move(v);
    }
    return recording_;
}

void RegisterReplayCommands(engine::ScriptRunner& runner) {
    using engine::ScriptRunner;
    // Shared by both replay commands. It captures nothing, and each command keeps its own copy, so
    // it remains valid after this function returns.
    const auto startReplay = [](ScriptRunner::Context& ctx, const std::string& text) {
        std::vector<RunRecorder*> recorders = ctx.engine.Scenes().FindObjectsOfType<RunRecorder>(true);
        if (recorders.empty()) return ctx.Fail("no driving level to replay in");
        const std::optional<RunRecording> recording = RunRecording::Decode(text);
        if (!recording) return ctx.Fail("the recording cannot be read");
        std::string why;
        if (!recorders.front()->StartReplay(*recording, &why)) return ctx.Fail("cannot replay: " + why);
        return ScriptRunner::Step::Done;
    };
    runner.RegisterCommand("replay-best", 0, 0, [startReplay](const ScriptRunner::Command&, ScriptRunner::Context& ctx) {
        std::vector<RunRecorder*> recorders = ctx.engine.Scenes().FindObjectsOfType<RunRecorder>(true);
        if (recorders.empty()) return ctx.Fail("no driving level to replay in");
        // The recorder is looked up here only to learn which level's stored run to fetch;
        // startReplay finds it again for itself.
        const std::string text = DrivingRecords::BestRun(SaveData::Of(ctx.engine), recorders.front()->level);
        if (text.empty()) return ctx.Fail("level " + std::to_string(recorders.front()->level) + " has no recorded run");
        return startReplay(ctx, text);
    });
    runner.RegisterCommand("replay-run", 1, 1, [startReplay](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
        return startReplay(ctx, c.args[0]);
    });
    runner.RegisterCommand("expect-replay", 0, 1, [](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
        double timeout = ScriptRunner::kDefaultWaitTimeout;
        if (!c.args.empty() && !ScriptRunner::ParseNumber(c.args[0], timeout, 0.0, ScriptRunner::kMaxSeconds)) {
            return ctx.Fail("expect-replay: the timeout must be a number of seconds, not " + ScriptRunner::Quote(c.args[0]));
        }
        std::vector<RunRecorder*> recorders = ctx.engine.Scenes().FindObjectsOfType<RunRecorder>(true);
        const RunRecorder* recorder = recorders.empty() ? nullptr : recorders.front();
        if (recorder == nullptr || !recorder->Replaying()) return ctx.Fail("expect-replay: no replay is running");
        // The verdict appears only when Finish runs, so until then the command keeps waiting. The
        // timeout is checked only while there is no verdict, so a finished replay is judged even
        // if it came late.
        if (!recorder->ReplayVerdict()) {
            if (ctx.elapsed > timeout) return ctx.Fail("expect-replay: the replay did not complete the level in time");
            return ScriptRunner::Step::Continue;
        }
        std::cout << recorder->ReplayVerdict()->text << std::endl;
        // The text has been printed by now for both outcomes; a mismatch also fails the script
        // with the same figures.
        if (!recorder->ReplayVerdict()->matched) return ctx.Fail(recorder->ReplayVerdict()->text);
        return ScriptRunner::Step::Done;
    });
}

}  // namespace game
