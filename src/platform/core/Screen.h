#pragma once
// The size of the screen (window or headless frame) in pixels. The app registers
// one in the engine's services; the window updates it when resized. Headless runs
// keep the size given on the command line (1280×720 by default).
//
// Physical sizes (a finger's 48 dp, a readable 14 pt) are measured in
// density-independent pixels: a CSS pixel in the browser, a logical pixel of the
// window on the desktop (an iOS point, an Android dp). `pixelsPerDp` converts.

namespace engine {

struct Screen {
    int width = 1280;
    int height = 720;
    /// Screen pixels per density-independent pixel: the device pixel ratio of a
    /// browser page drawn at device pixels, the window's pixels per logical pixel
    /// on the desktop (1 unless the desktop scales windows).
    float pixelsPerDp = 1.0f;
    /// pixelsPerDp held to what a screen can have (1 for nonsense).
    float PixelsPerDp() const { return pixelsPerDp >= 0.25f && pixelsPerDp <= 8.0f ? pixelsPerDp : 1.0f; }

    /// The screen's edges that notches, rounded corners and system bars cover,
    /// in pixels from each side: canvases lay their controls out inside them.
    struct Insets {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    Insets safeArea;
    /// True where the screen is touched with fingers rather than pointed at
    /// with a mouse (a phone's browser); key help is left out there.
    bool touchScreen = false;

    /// The screen-sleep time-out: kNeverSleep keeps the screen from dimming or
    /// locking while the game runs, kSystemSetting leaves it to the device. A
    /// windowed run applies a change at the start of the next frame.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;
};

}  // namespace engine
