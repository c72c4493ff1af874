#pragma once
// Pictures drawn by code (white on clear ground, tinted by their images): the
// five-pointed star of the result cards and the records, and the arrow of the
// hints (pointing up; turn its image).

#include "platform/ui/Sprite.h"

namespace game::kit {

engine::SpritePtr StarPicture();
engine::SpritePtr ArrowPicture();

}  // namespace game::kit
