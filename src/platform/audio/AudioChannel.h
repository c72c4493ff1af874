#pragma once
// What a source plays, for the player's two volume settings (AudioSystem's
// channel volumes).

namespace engine {

enum class AudioChannel { Effects = 0, Music = 1 };

}  // namespace engine
