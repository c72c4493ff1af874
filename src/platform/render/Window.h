#pragma once
// The game's window with its OpenGL context (OpenGL 3.3 core, or OpenGL ES 3.0
// where that is all there is). Works on a desktop, under Xvfb and with SDL's
// offscreen video driver (SDL_VIDEODRIVER=offscreen, no X server at all).
// One window per process; create and use it on the main thread.

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    int width = 1280;   ///< pixels
    int height = 720;   ///< pixels
    std::string title = "trainsim";
    /// Waits for the display's refresh on each swap (ignored where unsupported).
    bool vsync = true;
    bool resizable = true;
    /// Asks for OpenGL ES 3.0 before desktop OpenGL 3.3 (the phone and web
    /// builds' GL; lets a desktop run check the ES shader path).
    bool preferGles = false;
    /// A depth buffer of the window's own (for a renderer that draws the frame
    /// straight into the window: RenderOptions::drawIntoWindow).
    bool depthBuffer = false;
    /// An alpha channel the page composites with what lies under the canvas (a
    /// transparent UI over the 3D view's own canvas: RenderOptions::sceneCanvas).
    bool alphaBuffer = false;
};

class Window {
public:
    /// Opens a window with a current GL context; null with `error` set (when given)
    /// when no video device or no suitable context is available.
    static std::unique_ptr<Window> Create(int width, int height, const std::string& title, std::string* error);
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending window event: resizes update Width()/Height(), a close
    /// request closes the window. Each event is also handed to `forEachEvent` (may
    /// be empty) as a pointer to its SDL_Event, for the input system. Call once at
    /// the start of each frame. Returns false once the window has been closed.
    bool PumpEvents(const std::function<void(const void* sdlEvent)>& forEachEvent);
    bool IsOpen() const;
    /// Marks the window closed (as if the player closed it).
    void RequestClose();

    /// Size of the drawing surface in pixels.
    int Width() const;
    int Height() const;

    /// Drawing-surface pixels per logical pixel of the window (a CSS pixel in the
    /// browser, which draws at the device's pixels; 1 on a desktop that does not
    /// scale windows).
    float PixelsPerDp() const;

    /// Asks for a new size in pixels; takes effect with the resize event that the
    /// next PumpEvents() handles.
    void Resize(int width, int height);

    /// Shows the frame just drawn.
    void SwapBuffers();
    /// Turns waiting for the display's refresh on or off; false when refused.
    bool SetVsync(bool on);
    void SetTitle(const std::string& title);

    /// True when the context is OpenGL ES (shaders use the ES version line).
    bool IsGles() const;
    /// The GL renderer's name (e.g. "llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;
    /// SDL's video driver in use ("x11", "wayland", "offscreen"...).
    std::string VideoDriver() const;

    /// Expires when the window (and its GL context) is destroyed; lets the
    /// renderer know whether it may still free its GL objects.
    std::weak_ptr<const void> ContextToken() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
