#include "minigame/Audios.h"

namespace game {

engine::Ref<Audios> Audios::instance;

}  // namespace game
