#pragma once
// The driving level's count-down clock, completion and failure. Runs the clock
// (game time, so it stands still while paused) and fails the level when it runs
// out; completes or fails the level when the train reports it (coins, pop-up,
// read-outs, jingle, a full-screen ad 2 s later); and picks the engine sound
// from the train's speed band. Also holds the special camera effect that the
// train's trigger volumes switch.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelResult;

class LevelManager : public engine::Component {
public:
    /// Coins paid for a completed level.
    static constexpr std::int32_t kLevelReward = 1000;
    /// Game seconds from the outcome's pop-up to the full-screen ad.
    static constexpr double kAdDelay = 2.0;
    /// World units (metres) per kilometre of the distance read-out.
    static constexpr float kUnitsPerKm = 1000.0f;
    /// Shown speed above which the fast engine sound plays.
    static constexpr std::int32_t kFastSpeed = 64;

    /// The level's manager; set when the level starts.
    static engine::Ref<LevelManager> instance;

    /// Time limit of the level, seconds (scene data).
    std::int32_t LevelTime = 150;
    /// Whole seconds of the game clock when the level started.
    std::int32_t start_time = 0;
    /// The special camera effect, switched on and off by the train's trigger volumes (scene data).
    engine::GameObject* CameraEffect = nullptr;
    /// Scores, records and shows the completed run on the complete pop-up (scene data; optional).
    engine::Ref<LevelResult> result;
    /// Why the level failed, one line for the failed pop-up's `LF_Reason`: set by
    /// whoever fails the level just before OnLevelFail (the clock sets kTimeUpReason).
    std::string failReason;

    static constexpr const char* kTimeUpReason = "Time is up: the train did not reach the station in time.";
    static constexpr const char* kBufferStopReason = "You ran into the buffer stop.";
    static constexpr const char* kCrossingTrainReason = "You hit a crossing train: wait at its red signal.";
    static constexpr const char* kCarReason = "You hit a car at the level crossing.";
    static constexpr const char* kObstacleReason = "You hit an obstacle on the line.";
    static constexpr const char* kDerailedReason = "The train left the rails.";
    static constexpr const char* kCurveReason = "Too fast for the curve: keep to the red-rimmed limit.";

    /// The reason for a contact with `obstacle` (an object tagged "Obstacle" or a part of one):
    /// another train (it or a parent moves by AITrainMovement), a car with alarm lamps, a buffer
    /// stop (its name holds "BufferStop"), or any other obstacle.
    static std::string FailReasonFor(const engine::GameObject& obstacle);

    ~LevelManager() override;

    /// The train has stopped in the end station: pays 1000 coins, shows the
    /// complete pop-up and its read-outs with the run's result, stops the train
    /// sounds, offers an ad 2 s later.
    void OnLevelComplete();
    /// The level failed (obstacle, coach contact, derailment, time-out): shows the failed
    /// pop-up and its read-outs, stops the train sounds, offers an ad 2 s later.
    void OnLevelFail();
    /// Shows a full-screen ad when one is ready.
    void ShowAds();

    /// Remaining seconds as last computed.
    std::int32_t RemainingTime() const { return temp_time; }

    /// OnLevelComplete, OnLevelFail, ShowAds.
    const engine::OperationTable* Operations() const override;

    void Start() override;
    void Update() override;

private:
    /// The game clock (scaled seconds since the program started), truncated to whole seconds.
    std::int32_t GameClockSeconds() const;
    void RunClock();
    void ShowTime();
    void ChooseEngineSound();
    /// The distance read-out: the metres the train really drove, in kilometres
    /// with two decimals and " km" ("1.22 km").
    static std::string DistanceText();

    std::int32_t temp_time = 0;
    std::int32_t min = 0;
    std::int32_t sec = 0;
    /// What ShowTime last wrote, and where: the clock's words change once a second.
    struct Shown {
        const void* text = nullptr;
        std::int32_t min = -1;
        std::int32_t sec = -1;
        std::string words;
    } shown_;
    bool isFast = false;
    bool isSlow = false;
    bool isIdle = true;
};

}  // namespace game
