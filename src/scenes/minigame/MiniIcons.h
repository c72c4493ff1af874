#pragma once
// Pictures drawn by code for the mini-game's screen: the five-pointed star of
// the result panel and the arrow of the hints (pointing up; turn its image).

#include "platform/ui/Sprite.h"

namespace game::MiniIcons {

engine::SpritePtr Star();
engine::SpritePtr Arrow();

}  // namespace game::MiniIcons
