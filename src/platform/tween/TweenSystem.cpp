/*
 * Keeps the list of tweens, steps them each frame and sweeps out the dead ones. The factories
 * build a tween and pass it to Register, which picks tweens_ or, during stepping, pending_.
 * Killing only sets a flag, so callbacks can do it in the middle of a step; the entry goes in a
 * later sweep in AfterRoutines. Queries therefore look through both lists and skip dead entries.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (TweenSystem* s = engine.GetSystem<TweenSystem>()) return *s;
    return engine.AddSystem(std::make_unique<TweenSystem>());
}

template <typename T>
std::shared_ptr<T> TweenSystem::Register(std::shared_ptr<T> tween) {
    (stepping_ ? pending_ : tweens_).push_back(tween);
    return tween;
}

void TweenSystem::AfterRoutines(Engine& /*engine*/, double dt) {
    stepping_ = true;
    // Index loop: callbacks may kill tweens (flags only); new ones go to pending_.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A false result becomes the killed flag, because the sweep below looks at IsAlive and
        // would otherwise keep a completed auto-kill tween.
        if (!tweens_[i]->Step(*this, dt)) tweens_[i]->Kill();
    }
    stepping_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->IsAlive(); }),
                  tweens_.end());
    // Moved over only after the loop, so these tweens get their first step next frame; clear then
    // drops the emptied pointers.
    for (auto& t : pending_) tweens_.push_back(std::move(t));
    pending_.clear();
}

void TweenSystem::OnTweenBegan(Tween& tween) {
    if (!autoOverwrite_ || tween.Channels() == kChannelNone) return;
    GameObject* target = tween.Target();
    auto overwrite = [&](const std::shared_ptr<Tween>& other) {
        // Only tweens already past their delay and running lose channels. One still waiting is
        // left alone and does its own overwriting when it begins, so the latest to begin wins, not
        // the latest created.
        if (other.get() == &tween || other->Target() != target || !other->HasBegun() || !other->IsRunning()) return;
        // If other drives X, Y and Z and the new tween only Y, other keeps X and Z; a full overlap
        // kills it.
        const std::uint32_t shared = other->Channels() & tween.Channels();
        if (shared != kChannelNone) other->LoseChannels(shared);
    };
    for (const auto& t : tweens_) overwrite(t);
    for (const auto& t : pending_) overwrite(t);
}

std::shared_ptr<MoveTween> TweenSystem::Move(GameObject& target, const Vec3& to, bool local, Axes axes,
                                             const TweenParams& params) {
    return Register(std::make_shared<MoveTween>(target, to, local, axes, params));
}

std::shared_ptr<MoveTween> TweenSystem::MoveAxis(GameObject& target, int axis, float to, bool local,
                                                 const TweenParams& params) {
    static constexpr Axes kAxes[] = {Axes::X, Axes::Y, Axes::Z};
    if (axis < 0 || axis > 2) {
        LogError("MoveAxis: axis must be 0, 1 or 2");
        return nullptr;
    }
    Vec3 v(0.0f);
    // For axis 1 and a target of 3 this gives (0, 3, 0) with Axes::Y, so the zeros are only
    // filler.
    v[axis] = to;
    return Move(target, v, local, kAxes[axis], params);
}

std::shared_ptr<ValueTween> TweenSystem::Value(GameObject& target, float from, float to,
                                               std::function<void(float)> onUpdate, const TweenParams& params) {
    return Register(std::make_shared<ValueTween>(target, from, to, std::move(onUpdate), params));
}

std::shared_ptr<ScaleTween> TweenSystem::ScaleFrom(GameObject& target, const Vec3& from, const TweenParams& params) {
    // Must be read before construction, since the ScaleTween constructor sets the scale to from at
    // once.
    const Vec3 to = target.GetTransform().LocalScale();
    return Register(std::make_shared<ScaleTween>(target, from, to, true, params));
}

std::shared_ptr<ScaleTween> TweenSystem::ScaleTo(GameObject& target, const Vec3& to, const TweenParams& params) {
    // The zero start is never used: with fromStart false, OnBegin overwrites it before the first
    // Apply.
    return Register(std::make_shared<ScaleTween>(target, Vec3(0.0f), to, false, params));
}

std::shared_ptr<PathTween> TweenSystem::Path(GameObject& target, PathTweenOptions options,
                                             const TweenParams& params) {
    if (options.points.size() < 2) {
        LogError("a path tween on " + target.Name() + " needs at least two points");
        return nullptr;
    }
    return Register(std::make_shared<PathTween>(target, std::move(options), params));
}

// fn may change a tween's flags but must not register tweens, as growing either vector would
// invalidate these loops.
template <typename Fn>
void TweenSystem::ForEachOf(const GameObject& target, Fn&& fn) const {
    for (const auto& t : tweens_) {
        if (t->IsAlive() && t->Target() == &target) fn(*t);
    }
    for (const auto& t : pending_) {
        if (t->IsAlive() && t->Target() == &target) fn(*t);
    }
}

int TweenSystem::Kill(const GameObject& target) {
    int n = 0;
    ForEachOf(target, [&](Tween& t) {
        t.Kill();
        ++n;
    });
    return n;
}

int TweenSystem::Pause(const GameObject& target) {
    int n = 0;
    ForEachOf(target, [&](Tween& t) {
        // Tested before pausing, so tweens that were already paused are not counted.
        if (!t.IsPaused()) ++n;
        t.Pause();
    });
    return n;
}

int TweenSystem::Play(const GameObject& target) {
    int n = 0;
    ForEachOf(target, [&](Tween& t) {
        if (t.IsPaused()) {
            t.Play();
            ++n;
        }
    });
    return n;
}

bool TweenSystem::IsTweening(const GameObject& target) const {
    bool any = false;
    // Paused and delayed tweens count too; a completed one kept with autoKill off does not.
    ForEachOf(target, [&](const Tween& t) { any = any || !t.IsComplete(); });
    return any;
}

std::vector<std::shared_ptr<Tween>> TweenSystem::TweensOf(const GameObject& target) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& t : tweens_) {
        if (t->IsAlive() && t->Target() == &target) out.push_back(t);
    }
    for (const auto& t : pending_) {
        if (t->IsAlive() && t->Target() == &target) out.push_back(t);
    }
    return out;
}

void TweenSystem::KillAll() {
    for (auto& t : tweens_) t->Kill();
    for (auto& t : pending_) t->Kill();
}

size_t TweenSystem::Count() const {
    size_t n = 0;
    // Killed entries stay in the lists until the next sweep, so the vector sizes could count too
    // many.
    for (const auto& t : tweens_) n += t->IsAlive() ? 1 : 0;
    for (const auto& t : pending_) n += t->IsAlive() ? 1 : 0;
    return n;
}

}  // namespace engine
