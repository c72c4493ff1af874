#pragma once
// One finger on the screen (the desktop mouse, while its left button is held,
// is one finger too). Positions are screen pixels with the origin at the
// bottom-left corner.

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase {
    Began,       ///< went down this frame
    Moved,       ///< moved this frame
    Stationary,  ///< down, and did not move this frame
    Ended,       ///< lifted this frame (gone next frame)
    Canceled,    ///< taken away by the system this frame (gone next frame)
};

/// What a raw input event does to a finger.
enum class TouchAction { Down, Move, Up, Cancel };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    /// Movement since the previous frame.
    Vec2 deltaPosition{0.0f};
    Vec2 startPosition{0.0f};
    /// The touch began on a UI widget (the UI owns it; the scene got no tap).
    bool overUi = false;
};

}  // namespace engine
