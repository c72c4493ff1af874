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

    /// The screen-sleep time-out: kNeverSleep keeps the screen from dimming or
    /// locking while the game runs, kSystemSetting leaves it to the device. A
    /// windowed run applies a change at the start of the next frame.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;
};

}  // namespace engine
