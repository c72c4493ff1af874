#pragma once
// Pictures made by code for the UI: white shapes (tinted by the image colour)
// with smooth, anti-aliased edges. Each is made once per process and shared.

#include "platform/ui/Sprite.h"

namespace engine {

class UiShapes {
public:
    /// A rounded rectangle with corners of `radius` pixels, as a nine-slice sprite
    /// (the corners stay round at any size). With `shaded` the face darkens
    /// slightly towards the bottom, which reads as a raised button.
    static SpritePtr RoundedRect(int radius, bool shaded = false);
    /// A filled circle `diameter` pixels across.
    static SpritePtr Circle(int diameter);
    /// A ring (circle outline) `diameter` pixels across, `thickness` pixels wide.
    static SpritePtr Ring(int diameter, int thickness);
    /// One white pixel.
    static SpritePtr White();

    /// Drops the cached pictures (tests).
    static void ResetCache();
};

}  // namespace engine
