#pragma once
// What the waypoint walker and the vehicle walker share: the settings, the
// run-time state and the walk itself. A walk moves the object along its path
// with one path tween, playing it segment by segment from waypoint to waypoint,
// with stops, arrival messages, walk and idle clips, and at the end of the path
// stopping, looping, turning back or setting off on a random tour.
//
// A walk is one waiting routine owned by the walker; Stop ends it.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Axes.h"
#include "platform/tween/Easing.h"
#include "platform/tween/PathTween.h"
#include "waypoints/MessageOptions.h"
#include "waypoints/PathManager.h"

namespace game {

class PathWalker : public engine::Component {
public:
    /// How `speed` is read.
    enum class TimeValue { time = 0, speed = 1 };
    /// What happens at the end of the path.
    enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };

    static constexpr float kCrossfadeSeconds = 0.2f;

    PathWalker();

    // ---- settings (scene data) ----
    engine::Ref<PathManager> pathContainer;              ///< the path to walk
    engine::PathType pathtype = engine::PathType::Curved;
    bool onStart = false;                                ///< start walking when created
    bool moveToPath = false;                             ///< first walk onto the path's first waypoint
    float carStartForWait = 0.0f;                        ///< seconds to wait before walking onto the path
    bool closePath = false;                              ///< a segment from the last waypoint back to the first
    bool orientToPath = false;                           ///< face along the path
    bool local = false;                                  ///< drive the local position (waypoints stay world positions)
    float lookAhead = 0.0f;                              ///< share of the path looked ahead when oriented
    float sizeToAdd = 0.0f;                              ///< height added to every waypoint position
    std::vector<float> StopAtPoint;                      ///< seconds to stop at each waypoint (0 = none)
    std::vector<MessageOptions> _messages;               ///< messages per waypoint
    TimeValue timeValue = TimeValue::speed;
    float speed = 5.0f;                                  ///< units per second, or seconds for the whole path
    engine::Ease easetype = engine::Ease::Linear;        ///< easing of each segment in `time` mode
    LoopType looptype = LoopType::loop;
    int currentPoint = 0;                                ///< waypoint the walker is at or last left
    engine::Axes lockAxis = engine::Axes::None;          ///< rotation axes held while oriented (non-empty orients)
    engine::Axes lockPosition = engine::Axes::None;      ///< position axes the path leaves alone
    engine::Ref<engine::Animation> anim;                 ///< the figure's animation player (found at start when empty)
    std::string walkAnim;                                ///< clip played while walking ("" = none)
    std::string idleAnim;                                ///< clip played while standing ("" = none)
    bool crossfade = false;                              ///< blend clips over kCrossfadeSeconds
    /// The figure stands out of sight (inside a closed coach) until its first walk:
    /// its clips are not posed until then (Animation::SetCulled).
    bool hiddenUntilWalk = false;

    // ---- run-time state ----
    std::vector<engine::Ref<engine::GameObject>> waypoints;  ///< the path's waypoints, taken at the start of a walk
    std::vector<engine::Vec3> wpPos;                     ///< points of the current path tween
    std::shared_ptr<engine::PathTween> tween;            ///< the current path tween, or null
    engine::TweenParams tParms;                          ///< settings the tween was made with
    std::optional<engine::PathTweenOptions> plugPath;    ///< path description the tween was made with
    float originSpeed = 0.0f;                            ///< `speed` when the walk started
    bool repeat = false;                                 ///< a ping-pong walker on its way back
    std::mt19937 rand;                                   ///< seeded by its builder from the level (a fixed seed otherwise)
    std::vector<int> rndArray;                           ///< random tour: waypoint index of each point of wpPos
    int rndIndex = 0;
    bool waiting = false;                                ///< held by Pause until Resume

    // ---- operations ----
    /// Starts a walk on `pathContainer`. Ignored while a walk is under way.
    void StartMove();
    /// Stop, then walk `newPath` from waypoint 0.
    void SetPath(PathManager* newPath);
    /// Ends the walk, removes the walker's tweens, plays the idle clip.
    void Stop();
    /// Stop, back to waypoint 0, and stand at the first waypoint of the last walked path.
    void Reset();
    /// Holds the walker (tweens paused, idle clip) until Resume.
    void Pause();
    void Resume();
    /// New pace: `speed` becomes `value` and the running tween's time scale follows.
    void ChangeSpeed(float value);

    /// A walk is under way (started and neither finished nor stopped).
    bool IsWalking() const;
    /// A walk was started and has ended (finished or stopped).
    bool HasWalked() const;
    /// The clip last asked for ("" before any).
    const std::string& LastPlayedClip() const { return lastClip_; }

    void Start() override;

protected:
    /// End of a `none` walk: remove the tween, play the idle clip.
    virtual void FinishWalk();
    /// A pass of a `loop` path has ended and the next is about to begin.
    virtual void OnLoopPassEnded() {}
    /// Removes every tween of the walker's object.
    void KillTweens();
    void PlayClip(const std::string& clip);

private:
    engine::Routine Move(std::uint64_t walk);
    void InitWaypoints();
    void PlaceOnPath();
    void PrepareMoveToPath();
    void CreateTween();
    void ForgetTween();
    void SendMessages();
    float StopHere() const;
    /// Starts a stop at the current waypoint: pauses the tween, plays the idle clip and
    /// gives the wait that ends after `seconds` of game time or when the walker is held.
    engine::WaitUntil BeginStop(float seconds);
    void AdvancePoint();
    void TurnBack();
    void ShuffleTour();

    engine::RoutineHandle walkRoutine_;
    std::uint64_t walkId_ = 0;  ///< changes on every Stop, so a stopped walk notices at once
    bool warnedShortPath_ = false;
    std::string lastClip_;
};

}  // namespace game
