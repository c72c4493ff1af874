#pragma once
// Pictures of the level's controls painted by code (anti-aliased, made once per
// process and painted only when first drawn): the gear toggle's drive and
// reverse faces for both layouts, the speedometer's dial, and the complete
// card's tick and cross.

#include "platform/ui/Sprite.h"

namespace game {

class LevelIcons {
public:
    /// Green face with an arrow pointing ahead: "tap to drive forward".
    static engine::SpritePtr Drive(bool dashboard);
    /// Orange face with an arrow pointing back: "tap to reverse".
    static engine::SpritePtr Reverse(bool dashboard);
    /// A half dial (0 on the left, 180 on the right) with ticks every 10 and a rim.
    static engine::SpritePtr SpeedDial();
    /// A white tick and a white cross on clear ground, to lie on a round mark.
    static engine::SpritePtr Tick();
    static engine::SpritePtr Cross();
};

}  // namespace game
