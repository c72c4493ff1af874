#pragma once
// The size of the screen (window or headless frame) in pixels. The app registers
// one in the engine's services; the window updates it when resized. Headless runs
// keep the size given on the command line (1280×720 by default).

namespace engine {

struct Screen {
    int width = 1280;
    int height = 720;
    /// Pixels per inch, for touch-size decisions; 0 when unknown.
    float dpi = 0.0f;
};

}  // namespace engine
