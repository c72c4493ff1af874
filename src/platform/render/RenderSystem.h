#pragma once
// The renderer: draws every enabled camera of the loaded scenes (in depth
// order: clear or sky, lit and fogged meshes, blob shadows), then the UI's
// quads (the UiDrawList service) on top, and shows the frame. Only windowed
// runs add it; headless runs have no renderer and the render components work
// without one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/GraphicsQuality.h"

namespace engine {

class Window;

struct RenderOptions {
    /// Multisampling wish (1 = off); lowered to what the GL offers.
    int samples = 4;
    /// Waits for the GPU at the end of each frame so LastFrameMs() is the full cost
    /// (benchmarks; software rendering finishes at the swap anyway).
    bool finishEachFrame = false;
    /// Frees each texture's pixels and each mesh's arrays once they are on the
    /// GPU, leaving the driver's copy as the only one (bounds and sizes stay).
    /// Only for a process whose one window (and GL context) lasts as long as the
    /// pictures and meshes do: those kept for the whole run (shared shapes, icons,
    /// font atlases) could not be uploaded to a later window.
    bool releaseUploaded = false;
    /// Draws the frame straight into the window's own framebuffer (the browser's
    /// canvas) instead of into a buffer of its own that is then copied to it: a
    /// frame without multisampling at full render scale is drawn there at once,
    /// a multisampled or scaled 3D view is drawn into a picture that is then
    /// spread over the window, the UI on top. The window needs a depth buffer
    /// (WindowOptions::depthBuffer). Its frames are gone once shown: a frame is
    /// kept for ReadLastFrame and SaveScreenshot only when asked for before it is
    /// drawn (CaptureNextFrame).
    bool drawIntoWindow = false;
    /// In the browser: the 3D view is drawn into a canvas of its own under the
    /// window's, at the render scale (the page stretches it), and the UI into
    /// the window's canvas, transparent, at full pixels (the window needs an
    /// alpha channel: WindowOptions::alphaBuffer). Screenshots lay the two
    /// together. Where that canvas cannot be made, drawIntoWindow holds.
    bool sceneCanvas = false;
};

/// What the last frame drew.
struct RenderFrameStats {
    int cameras = 0;
    int drawCalls = 0;       ///< 3D and UI draw calls
    int instances = 0;       ///< meshes drawn (instanced copies counted one by one)
    int culled = 0;          ///< meshes skipped as outside the view
    int uiQuads = 0;
    double renderMs = 0.0;   ///< wall time of Render(), including the finish when asked for and the swap
    /// Wall time of Render() up to the swap, never waiting for the display; on a
    /// software rasterizer, whose CPU draws the pixels, up to the frame's end.
    double drawMs = 0.0;
    /// GPU time of the newest frame whose timer query came back during this
    /// one (a few frames old), in ms; -1 when none came back or the GL has no
    /// timer queries (GpuTimerAvailable()).
    double gpuMs = -1.0;
};

class RenderSystem : public EngineSystem {
public:
    /// Uses the window's GL context, which must stay current while this lives.
    /// Destroy the renderer before the window; if the window goes first, the GL
    /// objects are left to the dying context (logged).
    explicit RenderSystem(Window& window, const RenderOptions& options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// False when the shaders could not be built (logged); Render() then only clears.
    bool IsReady() const;

    /// Keeps the Screen service (when registered) at the window's size and its
    /// pixels per dp, so layout follows resizes before the frame's updates.
    void PollInput(Engine& engine) override;
    /// Draws the frame and swaps.
    void Render(Engine& engine) override;

    /// Writes the last drawn frame as a PNG; false (logged) when there is none or
    /// the file cannot be written. Drawing into the window, the next frame is
    /// written once drawn (true when it is to be).
    bool SaveScreenshot(const std::string& pngPath);
    /// The last drawn frame, RGBA, top row first; drawing into the window, the
    /// last frame kept by CaptureNextFrame.
    bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Drawing into the window: keeps the next frame's pixels for ReadLastFrame
    /// (read before it is shown). Nothing to do otherwise: the last frame is kept.
    void CaptureNextFrame();

    const RenderFrameStats& LastFrameStats() const;
    double LastFrameMs() const { return LastFrameStats().renderMs; }
    /// True when the GL measures the GPU's own time per frame (timer queries).
    bool GpuTimerAvailable() const;
    void SetFinishEachFrame(bool finish);
    /// Multisample count actually in use (1 = none).
    int Samples() const;

    /// Low: no multisampling, no blob shadows, 250 m of draw distance, light (and
    /// up to 4 lamps) worked out at the vertices, lamps' light laid on their ground;
    /// Medium: 4 lamps, blob shadows, 500 m, no multisampling (on a software
    /// renderer, where medium is as high as the chooser goes, multisampled buffers
    /// cost some 30 MB); High: the options' multisampling, 8 lamps, no distance
    /// limit (the default).
    void SetQuality(GraphicsQuality quality);
    GraphicsQuality Quality() const;

    /// The 3D view's share of the window's pixels along each side: below 1 every
    /// camera draws into a smaller picture that is stretched over the window, and
    /// the UI is still drawn at the window's full pixels on top (text and controls
    /// stay sharp while the scene costs less). Held to [kMinRenderScale, 1]; 1 by
    /// default.
    static constexpr float kMinRenderScale = 0.5f;
    void SetRenderScale(float scale);
    float RenderScale() const;
    /// The size in pixels of the picture the cameras draw into (the window's
    /// size at scale 1).
    int SceneWidth() const;
    int SceneHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
