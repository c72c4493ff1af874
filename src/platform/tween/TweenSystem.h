#pragma once
// The tween manager: owns every tween and steps them once per frame, after the
// routines and before LateUpdate, by the frame's game delta (nothing moves at
// time scale 0). Tweens made while the tweens are being stepped (from a
// completion callback) take their first step in the next frame.
//
//   auto& tweens = TweenSystem::Of(engine);
//   TweenParams p; p.duration = 0.5; p.ease = Ease::OutQuad;
//   tweens.Move(*door, Vec3(0, 2, 0), /*local=*/true, Axes::All, p);

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/tween/Axes.h"
#include "platform/tween/MoveTween.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/ScaleTween.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace engine {

class GameObject;

class TweenSystem final : public EngineSystem {
public:
    /// The engine's tween system, added to it on first use.
    static TweenSystem& Of(Engine& engine);

    void AfterRoutines(Engine& engine, double dt) override;

    /// Automatic overwriting (on by default): when a tween begins, older running
    /// tweens on the same object give up the properties it drives (a tween left
    /// with none is removed).
    void SetAutoOverwrite(bool on) { autoOverwrite_ = on; }
    bool AutoOverwrite() const { return autoOverwrite_; }

    // ---- making tweens (each returns the tween; it is already registered) ----
    /// Moves the position (world, or local with `local`) to `to` on the axes in `axes`.
    std::shared_ptr<MoveTween> Move(GameObject& target, const Vec3& to, bool local, Axes axes,
                                    const TweenParams& params);
    /// Moves one coordinate (0 = x, 1 = y, 2 = z) of the position to `to`.
    std::shared_ptr<MoveTween> MoveAxis(GameObject& target, int axis, float to, bool local, const TweenParams& params);
    /// A number from `from` to `to`, handed to `onUpdate` every frame.
    std::shared_ptr<ValueTween> Value(GameObject& target, float from, float to, std::function<void(float)> onUpdate,
                                      const TweenParams& params);
    /// Sets the local scale to `from` at once and tweens it back to the scale it had.
    std::shared_ptr<ScaleTween> ScaleFrom(GameObject& target, const Vec3& from, const TweenParams& params);
    /// Tweens the local scale from its value when the tween begins to `to`.
    std::shared_ptr<ScaleTween> ScaleTo(GameObject& target, const Vec3& to, const TweenParams& params);
    /// A path tween (its length of time comes from `options`; params.duration is ignored).
    /// A path of fewer than two points is refused: logged, null returned.
    std::shared_ptr<PathTween> Path(GameObject& target, PathTweenOptions options, const TweenParams& params);

    // ---- tweens of an object ----
    /// Removes every tween of `target`; returns how many.
    int Kill(const GameObject& target);
    /// Pauses every live tween of `target`; returns how many were playing.
    int Pause(const GameObject& target);
    /// Plays every paused live tween of `target`; returns how many.
    int Play(const GameObject& target);
    /// True when a live tween of `target` has not completed yet.
    bool IsTweening(const GameObject& target) const;
    std::vector<std::shared_ptr<Tween>> TweensOf(const GameObject& target) const;

    void KillAll();
    /// Live tweens, including those made this frame.
    size_t Count() const;

private:
    friend class Tween;
    template <typename T>
    std::shared_ptr<T> Register(std::shared_ptr<T> tween);
    void OnTweenBegan(Tween& tween);
    template <typename Fn>
    void ForEachOf(const GameObject& target, Fn&& fn) const;

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> pending_;  ///< made while stepping
    bool stepping_ = false;
    bool autoOverwrite_ = true;
};

}  // namespace engine
