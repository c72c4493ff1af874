#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlApi.h"
#include <stb/stb_image_write.h>

#include <chrono>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/GpuFrameTimer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneCanvas.h"
#include "platform/render/ScenePass.h"
#include "platform/render/SkyPass.h"
#include "platform/render/StretchPass.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiPass.h"
#include "platform/render/Window.h"

namespace engine {

namespace {

/// A GL whose pixels the CPU draws (Mesa's llvmpipe and softpipe, SwiftShader).
bool IsSoftwareRenderer(const std::string& name) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

struct RenderSystem::Impl {
    Window& window;
    std::weak_ptr<const void> context;
    RenderOptions options;
    bool ready = false;
    GlResourceCache cache;
    /// With a canvas of the 3D view's own: its context, and the UI's copies made
    /// in the window's context (`cache` then holds the scene's).
    std::unique_ptr<SceneCanvas> canvas;
    GlResourceCache uiCache;
    FrameTarget target;
    /// The cameras' smaller picture while the render scale is below 1.
    FrameTarget sceneTarget;
    float renderScale = 1.0f;
    ScenePass scene;
    SkyPass sky;
    UiPass ui;
    StretchPass stretch;  ///< drawing into the window: the scene's picture spread over it
    bool captureNext = false;           ///< drawing into the window: keep the next frame
    std::vector<std::uint8_t> captured;  ///< the kept frame, RGBA, top row first
    int capturedWidth = 0;
    int capturedHeight = 0;
    std::vector<std::uint8_t> capturedScene;  ///< with a canvas of the 3D view's own: its part of the kept frame
    std::string screenshotPath;  ///< drawing into the window: written once the next frame is drawn
    FrameObjects objects;
    GpuFrameTimer gpuTimer;
    bool software = false;  ///< the CPU rasterizes (llvmpipe, SwiftShader): frames are finished before the swap
    RenderFrameStats stats;
    RenderSettings defaults;
    int frames = 0;
    GraphicsQuality quality = GraphicsQuality::High;

    int WantedSamples() const {
        switch (quality) {
            case GraphicsQuality::Low: return 1;
            case GraphicsQuality::Medium: return 1;  // multisampling only at High
            case GraphicsQuality::High: break;
        }
        return options.samples;
    }

    Impl(Window& w, const RenderOptions& o)
        : window(w), context(w.ContextToken()), options(o), cache(o.releaseUploaded), uiCache(o.releaseUploaded) {}

    // The camera's own scene wins, then the active scene, then the built-in defaults, so a camera
    // in a scene without settings still gets a look.
    const RenderSettings& SettingsFor(const Camera& camera, Engine& engine) const {
        if (const auto* s = camera.GetGameObject().GetScene().FindExtension<RenderSettings>()) return *s;
        if (Scene* active = engine.Scenes().ActiveScene()) {
            if (const auto* s = active->FindExtension<RenderSettings>()) return *s;
        }
        return defaults;
    }

    bool Scaled() const { return renderScale < 1.0f; }
    bool Layered() const { return canvas != nullptr; }
    bool Direct() const { return options.drawIntoWindow || Layered(); }
    /// Drawing into the window, the cameras draw there too (full scale, no
    /// multisampling); with a canvas of their own, into it (no multisampling).
    bool CamerasInWindow() const {
        return WantedSamples() <= 1 && (Layered() || (Direct() && !Scaled()));
    }
    const FrameTarget& CameraTarget() const { return Scaled() || Direct() ? sceneTarget : target; }
    int CameraWidth() const {
        if (!CamerasInWindow()) return CameraTarget().Width();
        return Layered() ? canvas->Width() : window.Width();
    }
    int CameraHeight() const {
        if (!CamerasInWindow()) return CameraTarget().Height();
        return Layered() ? canvas->Height() : window.Height();
    }
    void BindCameraTarget() const {
        if (CamerasInWindow()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            CameraTarget().Bind();
        }
    }
    static int ScaledSide(int pixels, float scale) {
        return std::max(1, static_cast<int>(static_cast<float>(pixels) * scale + 0.5f));
    }

    /// Makes the buffers this frame draws into; false when none could be made.
    bool EnsureTargets() {
        const int width = window.Width();
        const int height = window.Height();
        if (Layered()) {
            target.Release();
            const int sceneWidth = ScaledSide(width, renderScale);
            const int sceneHeight = ScaledSide(height, renderScale);
            canvas->Resize(sceneWidth, sceneHeight);
            if (CamerasInWindow()) {
                sceneTarget.Release();
                return true;
            }
            return sceneTarget.Ensure(sceneWidth, sceneHeight, WantedSamples());
        }
        if (Direct()) {
            target.Release();
            if (CamerasInWindow()) {
                sceneTarget.Release();
                return true;
            }
            return sceneTarget.Ensure(ScaledSide(width, renderScale), ScaledSide(height, renderScale),
                                      WantedSamples(), true);
        }
        if (!Scaled()) {
            sceneTarget.Release();
            return target.Ensure(width, height, WantedSamples());
        }
        // The UI's buffer needs no multisampling of its own: the scene's picture
        // brings its edges smoothed, and the UI's quads are drawn with soft edges.
        return target.Ensure(width, height, 1) &&
               sceneTarget.Ensure(ScaledSide(width, renderScale), ScaledSide(height, renderScale), WantedSamples());
    }

    /// Keeps the frame just drawn into the window (and writes the screenshot asked for).
    void Capture(int width, int height);

    void DrawCamera(const Camera& camera, Engine& engine, RenderCounts& counts) {
        const Vec4 vp = camera.Viewport();
        const int w = CameraWidth();
        const int h = CameraHeight();
        const int x0 = static_cast<int>(vp.x * static_cast<float>(w) + 0.5f);
        const int y0 = static_cast<int>(vp.y * static_cast<float>(h) + 0.5f);
        const int x1 = static_cast<int>((vp.x + vp.z) * static_cast<float>(w) + 0.5f);
        const int y1 = static_cast<int>((vp.y + vp.w) * static_cast<float>(h) + 0.5f);
        if (x1 <= x0 || y1 <= y0) return;
        glViewport(x0, y0, x1 - x0, y1 - y0);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        GLbitfield clear = GL_DEPTH_BUFFER_BIT;
        if (camera.ClearMode() == CameraClear::SolidColour) {
            const Vec4 c = camera.ClearColour();
            glClearColor(c.r, c.g, c.b, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        glClear(clear);
        glDisable(GL_SCISSOR_TEST);
        scene.Draw(camera, SettingsFor(camera, engine), objects,
                   Vec2(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)), cache, sky, counts);
    }
};

RenderSystem::RenderSystem(Window& window, const RenderOptions& options)
    : impl_(std::make_unique<Impl>(window, options)) {
    std::string error;
    const bool gles = window.IsGles();
    if (options.sceneCanvas) impl_->canvas = SceneCanvas::Create();
    if (impl_->Layered()) {
        impl_->canvas->UseScene();
        const bool scene = impl_->scene.Init(gles, &error) && impl_->sky.Init(gles, &error);
        impl_->canvas->UseWindow();
        if (!scene || !impl_->ui.Init(gles, &error)) {
            LogError("renderer: " + error);
            return;
        }
        impl_->ready = true;
        impl_->software = IsSoftwareRenderer(window.RendererName());
        return;
    }
    if (!impl_->scene.Init(gles, &error) || !impl_->sky.Init(gles, &error) || !impl_->ui.Init(gles, &error) ||
        (options.drawIntoWindow && !impl_->stretch.Init(gles, &error))) {
        LogError("renderer: " + error);
        return;
    }
    // Without multisampling for now: the first frame makes the target the quality
    // asks for, often set just after this (a 4× target made here would be thrown
    // away at once, after the software driver had allocated ~30 MB for it).
    impl_->ready = options.drawIntoWindow || impl_->target.Ensure(window.Width(), window.Height(), 1);
    impl_->software = IsSoftwareRenderer(window.RendererName());
    if (impl_->software) {
        // The CPU draws the pixels: a timer query sees only part of it, and most of
        // the work would wait in the swap. Each frame is finished before it is timed.
        LogInfo("renderer: software rasterizer; frames are timed on the CPU to their end");
    } else if (!impl_->gpuTimer.Init(gles)) {
        LogInfo("renderer: no GPU timer queries; frames are timed on the CPU");
    }
}

RenderSystem::~RenderSystem() {
    if (impl_->Layered()) {
        // Only a page that is going away ends the renderer: its two contexts'
        // GL objects go with the page.
        (void)impl_.release();
        return;
    }
    if (impl_->context.expired()) {
        // No context left to free GL objects in: they died with it.
        LogWarning("renderer destroyed after its window; GL objects left to the closed context");
        (void)impl_.release();
    }
}

bool RenderSystem::IsReady() const { return impl_->ready; }

bool RenderSystem::GpuTimerAvailable() const { return impl_->gpuTimer.Available(); }

void RenderSystem::PollInput(Engine& engine) {
    if (impl_->context.expired()) return;
    if (Screen* screen = engine.GetServices().Get<Screen>()) {
        screen->width = impl_->window.Width();
        screen->height = impl_->window.Height();
        screen->pixelsPerDp = impl_->window.PixelsPerDp();
    }
}

void RenderSystem::Render(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    Impl& im = *impl_;
    if (im.context.expired()) return;
    RenderFrameStats stats;
    if (im.Layered()) im.canvas->UseScene();
    if (im.ready) {
        const int before = im.CameraTarget().Samples();
        im.ready = im.EnsureTargets();
        if (im.ready && im.CameraTarget().Samples() != before && im.CameraTarget().Samples() > 1) {
            LogInfo("renderer: " + std::to_string(im.CameraTarget().Samples()) + "x multisampling");
        }
    }
    if (!im.ready) {
        if (im.Layered()) im.canvas->UseWindow();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, im.window.Width(), im.window.Height());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        im.window.SwapBuffers();
        return;
    }
    im.gpuTimer.Begin();
    im.BindCameraTarget();
    glViewport(0, 0, im.CameraWidth(), im.CameraHeight());
    glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    im.objects.Collect(engine);
    RenderCounts counts;
    for (const Camera* camera : im.objects.cameras) im.DrawCamera(*camera, engine, counts);
    stats.cameras = static_cast<int>(im.objects.cameras.size());
    stats.drawCalls = counts.drawCalls;
    stats.instances = counts.instances;
    stats.culled = counts.culled;
    const int width = im.Direct() ? im.window.Width() : im.target.Width();
    const int height = im.Direct() ? im.window.Height() : im.target.Height();
    if (im.Layered()) {
        if (!im.CamerasInWindow()) {
            im.sceneTarget.Present();
            ++stats.drawCalls;
        }
        if (im.captureNext) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            im.capturedScene = ReadFramebufferTopDown(im.canvas->Width(), im.canvas->Height());
        }
        if ((im.frames + 1) % 120 == 0) im.cache.Sweep();
        // The UI's canvas starts each frame clear: the 3D view shows through it.
        im.canvas->UseWindow();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (im.Direct()) {
        if (!im.CamerasInWindow()) {
            const unsigned int picture = im.sceneTarget.Picture();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            im.stretch.Draw(picture);
            ++stats.drawCalls;
        }
    } else if (im.Scaled()) {
        im.sceneTarget.StretchInto(im.target);
        im.target.Bind();
        glViewport(0, 0, width, height);
    }

    if (const UiDrawList* list = engine.GetServices().Get<UiDrawList>()) {
        stats.drawCalls += im.ui.Draw(*list, width, height, im.Layered() ? im.uiCache : im.cache);
        stats.uiQuads = static_cast<int>(list->quads.size());
    }
    if (im.Direct()) {
        if (im.captureNext) im.Capture(width, height);
    } else {
        im.target.Present();
    }
    im.gpuTimer.End();
    if (const std::optional<double> gpu = im.gpuTimer.Collect()) stats.gpuMs = *gpu;
    if (im.software) glFinish();  // the swap would wait for the same
    stats.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (im.options.finishEachFrame && !im.software) glFinish();
    im.window.SwapBuffers();
    if (++im.frames % 120 == 0) (im.Layered() ? im.uiCache : im.cache).Sweep();
    stats.renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    im.stats = stats;
}

bool RenderSystem::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!impl_->ready || impl_->context.expired()) return false;
    if (impl_->Direct()) {
        if (impl_->captured.empty()) return false;
        rgba = impl_->captured;
        width = impl_->capturedWidth;
        height = impl_->capturedHeight;
        return true;
    }
    return impl_->target.Read(rgba, width, height);
}

void RenderSystem::CaptureNextFrame() { impl_->captureNext = impl_->Direct(); }

namespace {

bool WritePng(const std::string& pngPath, std::vector<std::uint8_t> rgba, int width, int height) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (stbi_write_png(pngPath.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        LogWarning("screenshot: cannot write " + pngPath);
        return false;
    }
    return true;
}

}  // namespace

void RenderSystem::Impl::Capture(int width, int height) {
    captureNext = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    captured = ReadFramebufferTopDown(width, height);
    if (canvas != nullptr) {
        captured = ComposeOverScene(captured, width, height, capturedScene, canvas->Width(), canvas->Height());
        capturedScene.clear();
    }
    capturedWidth = width;
    capturedHeight = height;
    if (!screenshotPath.empty()) {
        WritePng(screenshotPath, captured, width, height);
        screenshotPath.clear();
    }
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) {
    if (impl_->Direct()) {
        if (!impl_->ready) {
            LogWarning("screenshot: nothing can be drawn");
            return false;
        }
        // The window's pixels are gone once shown: the next frame is kept and written.
        impl_->screenshotPath = pngPath;
        impl_->captureNext = true;
        return true;
    }
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!ReadLastFrame(rgba, width, height)) {
        LogWarning("screenshot: nothing has been drawn yet");
        return false;
    }
    return WritePng(pngPath, std::move(rgba), width, height);
}

const RenderFrameStats& RenderSystem::LastFrameStats() const { return impl_->stats; }

void RenderSystem::SetFinishEachFrame(bool finish) { impl_->options.finishEachFrame = finish; }

int RenderSystem::Samples() const { return impl_->CamerasInWindow() ? 1 : impl_->CameraTarget().Samples(); }

void RenderSystem::SetRenderScale(float scale) {
    if (std::isnan(scale)) return;  // keeps the scale in use
    impl_->renderScale = std::clamp(scale, kMinRenderScale, 1.0f);
}

float RenderSystem::RenderScale() const { return impl_->renderScale; }

int RenderSystem::SceneWidth() const {
    return impl_->Scaled() ? Impl::ScaledSide(impl_->window.Width(), impl_->renderScale) : impl_->window.Width();
}

int RenderSystem::SceneHeight() const {
    return impl_->Scaled() ? Impl::ScaledSide(impl_->window.Height(), impl_->renderScale) : impl_->window.Height();
}

void RenderSystem::SetQuality(GraphicsQuality quality) {
    impl_->quality = quality;
    ScenePass::Limits limits;
    switch (quality) {
        case GraphicsQuality::Low:
            limits.maxLamps = 4;  // at the corners of triangles: the headlight and the nearest lamps
            limits.drawDistance = 250.0f;
            limits.blobShadows = false;
            limits.perVertexLight = true;
            break;
        case GraphicsQuality::Medium:
            limits.maxLamps = 4;
            limits.drawDistance = 500.0f;
            break;
        case GraphicsQuality::High:
            break;
    }
    impl_->scene.SetLimits(limits);
}

GraphicsQuality RenderSystem::Quality() const { return impl_->quality; }

}  // namespace engine
