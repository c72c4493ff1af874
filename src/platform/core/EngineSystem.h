#pragma once
// A service that takes part in the frame (input, physics, tweens, rendering...).
// The engine calls the hooks at fixed places of its frame order:
//
//   PollInput → per fixed step: [components' FixedUpdate → FixedStep] →
//   DispatchTaps → components' Update → scheduled calls and routines →
//   AfterRoutines → components' LateUpdate → destruction and scene switch → Render

namespace engine {

class Engine;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// Start of the frame, before any component runs.
    virtual void PollInput(Engine& /*engine*/) {}
    /// Once per fixed step, after the components' FixedUpdate (the physics step and its events).
    virtual void FixedStep(Engine& /*engine*/, double /*dt*/) {}
    /// After the fixed steps, before Update (taps on scene objects).
    virtual void DispatchTaps(Engine& /*engine*/) {}
    /// After scheduled calls and routines (tweens); `dt` is the frame's game delta.
    virtual void AfterRoutines(Engine& /*engine*/, double /*dt*/) {}
    /// After destruction and the scene switch, with the frame's final state.
    virtual void Render(Engine& /*engine*/) {}
    /// A scene has been built and its objects woken (the end of a load, before its first frame).
    virtual void OnSceneBuilt(Scene& /*scene*/) {}
    /// A scene is about to be destroyed (its objects still exist).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
