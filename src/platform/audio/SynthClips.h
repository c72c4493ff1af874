#pragma once
// The game's sounds, made by code. Loops (the engines, the brake squeal, the toy
// engine and the menu music) are built as one period of a repeating sound, so
// they repeat without a click. All clips are mono, 44100 Hz.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class SynthClips {
public:
    /// Diesel engine at standstill, a 1 s loop recorded five times fast: it is
    /// meant to be played at pitch 0.2, where it becomes a 5 s low rumble.
    static std::shared_ptr<AudioClip> EngineIdle();
    /// Engine pulling at low speed (2 s loop).
    static std::shared_ptr<AudioClip> EngineSlow();
    /// Engine at speed, busier and brighter with a turbo whine (2 s loop).
    static std::shared_ptr<AudioClip> EngineFast();
    /// Brake squeal held while braking (2 s loop).
    static std::shared_ptr<AudioClip> BrakeSqueal();
    /// The squeal once, 1.6 s, rising and dying away.
    static std::shared_ptr<AudioClip> BrakeSquealOnce();
    /// Two-tone air horn (two reeds a minor third apart), 3.5 s with attack and release.
    static std::shared_ptr<AudioClip> Horn();
    /// Rising arpeggio and chord for a level won.
    static std::shared_ptr<AudioClip> JingleWon();
    /// Falling "wah-wah" for a level lost.
    static std::shared_ptr<AudioClip> JingleLost();
    /// Short rising call at a level's start.
    static std::shared_ptr<AudioClip> JingleStart();
    /// Three-note station chime for the end of a level, won or lost alike.
    static std::shared_ptr<AudioClip> JingleLevelEnd();
    /// Button press tick (40 ms).
    static std::shared_ptr<AudioClip> ButtonClick();
    /// Toy steam train chuffing along the rails (2 s loop).
    static std::shared_ptr<AudioClip> ToyEngine();
    /// Cheerful menu tune: four bars at 120 beats a minute (8 s loop).
    static std::shared_ptr<AudioClip> MenuMusic();
    /// Calmer workshop tune for the garage and level selection: four bars at 100 beats a minute (9.6 s loop).
    static std::shared_ptr<AudioClip> GarageMusic();
    /// Three-pipe steam whistle with its rush of steam, 3 s (a horn for steam locomotives).
    static std::shared_ptr<AudioClip> SteamWhistle();

    /// Names of the clips above ("EngineIdle", "EngineSlow", ...), as clips are named.
    static const std::vector<std::string>& Names();
    /// The clip of that name, made once and shared afterwards; null for an unknown name.
    static std::shared_ptr<const AudioClip> ByName(std::string_view name);
};

}  // namespace engine
