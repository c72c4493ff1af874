/*
 * Moves an object along its path's waypoints with one paused tween at a time, played one segment
 * after another by the coroutine Move. StartMove takes the waypoints, fits the message and stop
 * lists to them and starts Move; Move then places the object, builds the tween and, at each
 * waypoint, sends messages, waits out any stop and plays on to the next. At the path's end it
 * finishes, loops, turns back or reshuffles. wpPos holds the points of the current tween and must
 * be filled before CreateTween, while currentPoint indexes the waypoint lists. Stop raises
 * walkId_, by which a running Move learns that it is over.
 */
#include "waypoints/PathWalker.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

namespace game {

using engine::Vec3;

namespace {
/// At most this many points shape the curve that leads onto the path.
constexpr size_t kMoveToPathPoints = 4;
}  // namespace

PathWalker::PathWalker() {
    pathtype = engine::PathType::Curved;
    looptype = LoopType::loop;
    timeValue = TimeValue::speed;
    speed = 5.0f;
    _messages.clear();
}

void PathWalker::Start() {
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animation>();
    // Culling has to come before StartMove, which lifts it again; the other way round, a figure
    // that walks at once would stay unposed.
    if (hiddenUntilWalk && anim) anim->SetCulled(true);
    if (onStart) StartMove();
}

bool PathWalker::IsWalking() const { return walkRoutine_.IsValid() && !walkRoutine_.IsDone(); }
bool PathWalker::HasWalked() const { return walkRoutine_.IsValid() && walkRoutine_.IsDone(); }

void PathWalker::StartMove() {
    if (!pathContainer) {
        engine::LogWarning(Name() + " has no path! Please set Path Container.");
        return;
    }
    if (IsWalking()) return;
    std::vector<engine::Ref<engine::GameObject>> points;
    for (const auto& w : pathContainer->waypoints) {
        if (w) points.push_back(w);
    }
    if (points.size() < 2) {
        if (!warnedShortPath_) {
            engine::LogWarning(Name() + " cannot walk a path of fewer than two waypoints.");
            // Warns once per walker, since StartMove may be called again and again on the same
            // short path.
            warnedShortPath_ = true;
        }
        return;
    }
    waypoints = std::move(points);
    if (anim) anim->SetCulled(false);  // out in the open from here on
    originSpeed = speed;
    // Only grows the list, filling with 0 (no stop); surplus entries stay but are not reached.
    if (StopAtPoint.size() < waypoints.size()) StopAtPoint.resize(waypoints.size(), 0.0f);
    // An empty list stays empty, which SendMessages takes as nothing to send. Any other list is
    // padded with empty slots or cut to one entry per waypoint, because SendMessages demands equal
    // sizes.
    if (!_messages.empty()) {
        while (_messages.size() < waypoints.size()) {
            MessageOptions m;
            m.AddSlot();
            _messages.push_back(std::move(m));
        }
        _messages.resize(waypoints.size());
    }
    walkRoutine_ = StartCoroutine(Move(walkId_));
}

void PathWalker::SetPath(PathManager* newPath) {
    // Needed first, because StartMove ignores the call while a walk is under way.
    Stop();
    pathContainer = newPath;
    currentPoint = 0;
    StartMove();
}

void PathWalker::Stop() {
    // Stop can be reached from a message that Move itself is sending; the new id makes Move return
    // right after it instead of using the tween dropped below.
    ++walkId_;
    walkRoutine_ = engine::RoutineHandle();
    StopAllCoroutines();
    KillTweens();
    ForgetTween();
    PlayClip(idleAnim);
}

void PathWalker::Reset() {
    Stop();
    currentPoint = 0;
    // Uses the waypoints taken by the last walk, so before a first walk only currentPoint changes.
    if (pathContainer && !waypoints.empty() && waypoints[0]) {
        GetTransform().SetPosition(waypoints[0]->GetTransform().Position() + Vec3(0.0f, sizeToAdd, 0.0f));
    }
}

void PathWalker::Pause() {
    // The flag holds Move at a waypoint and cuts a running stop short; pausing the tweens holds
    // the object in the middle of a segment.
    waiting = true;
    engine::TweenSystem::Of(GetEngine()).Pause(GetGameObject());
    PlayClip(idleAnim);
}

void PathWalker::Resume() {
    waiting = false;
    engine::TweenSystem::Of(GetEngine()).Play(GetGameObject());
    PlayClip(walkAnim);
}

// The tween keeps the pace it was built with, originSpeed, and only its time scale changes. In
// speed mode, going from 5 to 10 gives 10 / 5 = 2; in time mode, going from 4 s to 8 s gives 4 / 8
// = 0.5. Without a tween only `speed` is stored, and CreateTween applies it later.
void PathWalker::ChangeSpeed(float value) {
    speed = value;
    if (!tween) return;
    double scale = 0.0;
    if (timeValue == TimeValue::speed) {
        if (originSpeed > 0.0f) scale = static_cast<double>(value) / originSpeed;
    } else if (value > 0.0f) {
        scale = static_cast<double>(originSpeed) / value;
    }
    tween->SetTimeScale(scale);
}

void PathWalker::KillTweens() { engine::TweenSystem::Of(GetEngine()).Kill(GetGameObject()); }

void PathWalker::ForgetTween() {
    tween.reset();
    plugPath.reset();
}

void PathWalker::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    // Recorded even when there is no animation player; an empty name leaves both the record and
    // the playing clip alone.
    lastClip_ = clip;
    if (!anim) return;
    if (crossfade) {
        anim->CrossFade(clip, kCrossfadeSeconds);
    } else {
        anim->Play(clip);
    }
}

void PathWalker::FinishWalk() {
    if (tween) tween->Kill();
    ForgetTween();
    PlayClip(idleAnim);
}

// ---- the walk ---------------------------------------------------------------

void PathWalker::InitWaypoints() {
    wpPos.clear();
    for (const auto& w : waypoints) {
        // A waypoint that has gone null still gets a point, at the origin, so that wpPos keeps the
        // same indices as waypoints.
        const Vec3 p = w ? w->GetTransform().Position() : Vec3(0.0f);
        wpPos.push_back(p + Vec3(0.0f, sizeToAdd, 0.0f));
    }
}

void PathWalker::PlaceOnPath() {
    InitWaypoints();
    const int last = static_cast<int>(wpPos.size()) - 1;
    // With five waypoints a currentPoint of 9 becomes 4. The last waypoint has no next point to
    // face, so the heading is left as it is there.
    currentPoint = std::clamp(currentPoint, 0, last);
    GetTransform().SetPosition(wpPos[static_cast<size_t>(currentPoint)]);
    if (orientToPath && currentPoint != last) GetTransform().LookAt(wpPos[static_cast<size_t>(currentPoint) + 1]);
}

void PathWalker::PrepareMoveToPath() {
    // With five waypoints this gives the object's own position and waypoints 0, 1 and 2. Move
    // plays only as far as point 1, which is waypoint 0; the others just shape the curve.
    const size_t m = std::min(waypoints.size(), kMoveToPathPoints);
    wpPos.clear();
    wpPos.push_back(GetTransform().Position());
    for (size_t i = 0; i + 1 < m; ++i) {
        const Vec3 p = waypoints[i] ? waypoints[i]->GetTransform().Position() : Vec3(0.0f);
        wpPos.push_back(p + Vec3(0.0f, sizeToAdd, 0.0f));
    }
}

void PathWalker::CreateTween() {
    PlayClip(walkAnim);
    engine::PathTweenOptions o;
    o.points = wpPos;
    o.type = pathtype;
    o.orientToPath = orientToPath || lockAxis != engine::Axes::None;
    o.lookAhead = lookAhead;
    o.lockRotation = lockAxis;
    o.lockPosition = lockPosition;
    o.closed = closePath;
    o.local = local;
    o.speedBased = timeValue == TimeValue::speed;
    // Built from originSpeed rather than `speed`, so that the ratio in ChangeSpeed stays right; a
    // pace changed since the start is applied at the end of this method.
    o.value = originSpeed;
    tParms = engine::TweenParams();
    tParms.paused = true;
    tParms.autoKill = false;
    tParms.ease = o.speedBased ? engine::Ease::Linear : easetype;
    tParms.owner = this;
    plugPath = o;
    tween = engine::TweenSystem::Of(GetEngine()).Path(GetGameObject(), o, tParms);
    if (speed != originSpeed) ChangeSpeed(speed);
}

void PathWalker::SendMessages() {
    if (_messages.size() != waypoints.size() || currentPoint < 0 ||
        static_cast<size_t>(currentPoint) >= _messages.size()) {
        return;
    }
    // A copy: an operation may change the walker's lists.
    const MessageOptions options = _messages[static_cast<size_t>(currentPoint)];
    engine::GameObject& self = GetGameObject();
    for (size_t i = 0; i < options.SlotCount(); ++i) {
        if (options.message[i].empty()) continue;
        self.SendMessage(options.message[i], options.Argument(i));
    }
}

float PathWalker::StopHere() const {
    if (currentPoint < 0 || static_cast<size_t>(currentPoint) >= StopAtPoint.size()) return 0.0f;
    return StopAtPoint[static_cast<size_t>(currentPoint)];
}

void PathWalker::AdvancePoint() {
    // On the way back the tween's points are reversed, so the waypoint index counts down, from 4
    // to 0 with five waypoints.
    if (repeat) {
        --currentPoint;
    } else if (looptype == LoopType::random) {
        ++rndIndex;
        if (rndIndex < static_cast<int>(rndArray.size())) currentPoint = rndArray[static_cast<size_t>(rndIndex)];
    } else {
        ++currentPoint;
    }
}

void PathWalker::TurnBack() {
    if (tween) tween->Kill();
    ForgetTween();
    if (!repeat) {
        repeat = true;
        wpPos.clear();
        // Reversing the points lets Move play its segments in rising order on the way back too.
        for (size_t i = waypoints.size(); i-- > 0;) {
            const Vec3 p = waypoints[i] ? waypoints[i]->GetTransform().Position() : Vec3(0.0f);
            wpPos.push_back(p + Vec3(0.0f, sizeToAdd, 0.0f));
        }
    } else {
        InitWaypoints();
        repeat = false;
    }
    CreateTween();
}

void PathWalker::ShuffleTour() {
    rndIndex = 0;
    InitWaypoints();
    if (tween) tween->Kill();
    ForgetTween();
    const int n = static_cast<int>(wpPos.size());
    rndArray.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) rndArray[static_cast<size_t>(i)] = i;
    // A Fisher-Yates shuffle; positions and indices are swapped together so that rndArray[i] still
    // names the waypoint at wpPos[i].
    for (int k = n; k >= 2; --k) {
        std::uniform_int_distribution<int> pick(0, k - 1);
        const auto j = static_cast<size_t>(pick(rand));
        const auto last = static_cast<size_t>(k - 1);
        std::swap(wpPos[last], wpPos[j]);
        std::swap(rndArray[last], rndArray[j]);
    }
    // Start the tour where the walker stands.
    const int firstIndex = rndArray[0];
    const Vec3 firstPos = wpPos[0];
    // Swaps the current waypoint into first place. With rndArray {2, 0, 1} and currentPoint 1,
    // entry 2 becomes 2 and entry 0 becomes 1, giving {1, 0, 2}.
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (rndArray[i] == currentPoint) {
            rndArray[i] = firstIndex;
            wpPos[0] = wpPos[i];
            wpPos[i] = firstPos;
        }
    }
    rndArray[0] = currentPoint;
    CreateTween();
}

engine::WaitUntil PathWalker::BeginStop(float seconds) {
    tween->Pause();
    PlayClip(idleAnim);
    const engine::FrameClock& clock = GetEngine().Clock();
    const double end = clock.Time() + seconds;
    // Also ends when the walker is held; Move then waits for Resume, and the rest of the stop is
    // dropped.
    return engine::WaitUntil([this, &clock, end] { return clock.Time() >= end || waiting; });
}

engine::Routine PathWalker::Move(std::uint64_t walk) {
    bool placed = false;
    if (moveToPath) {
        co_await engine::WaitSeconds(carStartForWait);
        // Checked again because the setting may have been cleared during the wait; the walker is
        // then placed on the path directly.
        if (moveToPath) {
            PrepareMoveToPath();
            CreateTween();
            if (!tween) co_return;
            if (tween->IsPaused()) tween->Play();
            co_await engine::WaitFor(tween->PlayPart(-1, 1));
            moveToPath = false;
            if (tween) tween->Kill();
            ForgetTween();
            // Replaces the approach points with the real path for the next tween. PlaceOnPath is
            // skipped, as the object has already walked there.
            InitWaypoints();
            placed = true;
        }
    }
    if (!placed) PlaceOnPath();

    bool shuffleFirst = looptype == LoopType::random;
    if (!shuffleFirst) CreateTween();
    while (true) {
        if (shuffleFirst) {
            shuffleFirst = false;
            ShuffleTour();
            continue;
        }
        if (!tween) co_return;
        // The waypoint loop: one segment per waypoint.
        for (size_t point = 0; point + 1 < wpPos.size(); ++point) {
            SendMessages();
            // A message may have called Stop or SetPath, and after SetPath the tween belongs to
            // another walk, so the id is compared instead of testing the tween.
            if (walk != walkId_) co_return;
            if (const float stop = StopHere(); stop > 0.0f) co_await BeginStop(stop);
            if (waiting) co_await engine::WaitUntil([this] { return !waiting; });
            PlayClip(walkAnim);
            co_await engine::WaitFor(tween->PlayPart(static_cast<int>(point), static_cast<int>(point) + 1));
            AdvancePoint();
        }
        // The last waypoint is handled here only for these two types; pingPong and random start
        // their next pass on the same waypoint, where the loop above sends its messages and makes
        // its stop.
        if (looptype == LoopType::none || looptype == LoopType::loop) {
            SendMessages();
            if (walk != walkId_) co_return;
            if (const float stop = StopHere(); stop > 0.0f) co_await BeginStop(stop);
        }
        // The end of the path.
        switch (looptype) {
            case LoopType::none:
                FinishWalk();
                co_return;
            case LoopType::loop:
                // A hook that sets looptype to none here does not end the walk yet: this case
                // still runs, and one more pass follows before the new type is read.
                OnLoopPassEnded();
                if (closePath) {
                    PlayClip(walkAnim);
                    co_await engine::WaitFor(tween->PlayPart(currentPoint, -1));
                } else {
                    // An open path has no closing segment, so the object jumps back to the first
                    // point.
                    tween->SnapToPoint(0);
                }
                currentPoint = 0;
                break;
            case LoopType::pingPong:
                TurnBack();
                break;
            case LoopType::random:
                ShuffleTour();
                break;
        }
    }
}

}  // namespace game
