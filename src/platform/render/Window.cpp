/*
 * Opens an SDL window with a GL context and keeps both alive for as long as the Window object
 * lives. Create checks that the libraries are there, starts SDL video, tries two kinds of context
 * in order of preference and returns a window only when one of them worked. After that PumpEvents
 * is the heart of it: it drains SDL's queue, and the stored size and open flag that the getters
 * report change there (RequestClose also clears the flag). Impl owns the SDL objects and undoes
 * everything in its destructor.
 */
#include "platform/render/Window.h"

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/sdl/Sdl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool open = true;
    // Only its lifetime matters, not the 0 inside: this is the owning pointer behind the weak ones
    // that ContextToken gives out.
    std::shared_ptr<const void> token = std::make_shared<int>(0);
    int width = 0;
    int height = 0;

    ~Impl() {
        // The token goes first, so that anyone who checks it finds it expired before the context
        // is gone. The context is deleted before its window, and video is shut down last.
        token.reset();
        if (context != nullptr) Sdl().GL_DeleteContext(context);
        if (window != nullptr) Sdl().DestroyWindow(window);
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }

    void RefreshSize() { Sdl().GL_GetDrawableSize(window, &width, &height); }
};

namespace {

struct ContextRequest {
    int profile;
    int major;
    int minor;
    bool gles;
};

// SDL reads these when the window is created, so they must be set before CreateWindow. The reset
// keeps settings of a failed first attempt from leaking into the second.
void SetContextAttributes(const ContextRequest& r, bool depthBuffer, bool alphaBuffer) {
    Sdl().GL_ResetAttributes();
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Unless the frame is drawn straight into the window, the scene is drawn into
    // our own (multisampled) framebuffer: the window's needs no depth.
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBuffer ? 24 : 0);
    if (alphaBuffer) Sdl().GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

void Fail(std::string* error, const std::string& message) {
    LogError(message);
    if (error != nullptr) *error = message;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here rather than in the header because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(int width, int height, const std::string& title, std::string* error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.title = title;
    return Create(options, error);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    if (options.width <= 0 || options.height <= 0) {
        Fail(error, "window size must be positive");
        return nullptr;
    }
    if (!Sdl().loaded) {
        Fail(error, "cannot start SDL video: the SDL library could not be loaded");
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    if (!Epoxy().loaded) {
        Fail(error, "cannot draw: libepoxy could not be loaded");
        return nullptr;
    }
#endif
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, std::string("cannot start SDL video: ") + Sdl().GetError());
        return nullptr;
    }
    // Made only once InitSubSystem has succeeded: its destructor calls QuitSubSystem, so each
    // later return of null still balances that start.
    auto impl = std::make_unique<Impl>();
    const ContextRequest desktop{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false};
    const ContextRequest es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true};
#ifdef __EMSCRIPTEN__
    const bool gles = true;  // WebGL 2 is OpenGL ES 3.0, and takes only its shader dialect
#else
    const bool gles = options.preferGles;
#endif
    // The preferred kind comes first and the other is the fallback. What IsGles reports is the
    // request that worked, not the preference.
    const ContextRequest requests[] = {gles ? es : desktop, gles ? desktop : es};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The page's canvas at the device's pixels (as many as the page allows per
    // CSS pixel), not at its CSS size: sharp text on a phone's screen.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    std::string lastError;
    for (const ContextRequest& r : requests) {
        SetContextAttributes(r, options.depthBuffer, options.alphaBuffer);
        impl->window = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
        if (impl->window == nullptr) {
            lastError = Sdl().GetError();
            continue;
        }
        impl->context = Sdl().GL_CreateContext(impl->window);
        if (impl->context != nullptr) {
            impl->gles = r.gles;
            break;
        }
        // Copied before DestroyWindow, since a further SDL call may replace the message. The
        // window itself has to go because the next attempt needs one made with other attributes.
        lastError = Sdl().GetError();
        Sdl().DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    if (impl->context == nullptr) {
        Fail(error, "cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: " + lastError);
        return nullptr;
    }
    Sdl().GL_MakeCurrent(impl->window, impl->context);
    if (options.vsync) {
        // Adaptive vsync first, then the plain kind.
        if (Sdl().GL_SetSwapInterval(-1) != 0) Sdl().GL_SetSwapInterval(1);
    } else {
        Sdl().GL_SetSwapInterval(0);
    }
    impl->RefreshSize();
    LogInfo(std::string("window: ") + std::to_string(impl->width) + "x" + std::to_string(impl->height) + " on " +
            Sdl().GetCurrentVideoDriver() + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Empties the whole queue even after a close, so the events behind it still reach the callback.
// Nothing sets the open flag back to true: once closed, each later call returns false.
bool Window::PumpEvents(const std::function<void(const void* sdlEvent)>& forEachEvent) {
    SDL_Event event;
    while (Sdl().PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) impl_->open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == Sdl().GetWindowID(impl_->window)) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) impl_->open = false;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
                impl_->RefreshSize();
            }
        }
        // Runs after the window's own handling, so a callback for a resize already sees the new
        // size. Events of other windows are passed on too. The pointer is to a local that the next
        // poll overwrites, so it must not be kept.
        if (forEachEvent) forEachEvent(&event);
    }
    return impl_->open;
}

bool Window::IsOpen() const { return impl_->open; }
void Window::RequestClose() { impl_->open = false; }
int Window::Width() const { return impl_->width; }
int Window::Height() const { return impl_->height; }
float Window::PixelsPerDp() const {
#ifdef __EMSCRIPTEN__
    // The page draws at the device's pixels (as many per CSS pixel as it allows).
    return static_cast<float>(emscripten_get_device_pixel_ratio());
#else
    int logicalWidth = 0, logicalHeight = 0;
    Sdl().GetWindowSize(impl_->window, &logicalWidth, &logicalHeight);
    // Guards the division while either width is still zero. Otherwise a surface 2560 pixels wide
    // in a window of 1280 logical pixels gives 2.
    if (logicalWidth <= 0 || impl_->width <= 0) return 1.0f;
    return static_cast<float>(impl_->width) / static_cast<float>(logicalWidth);
#endif
}

void Window::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        LogWarning("Window::Resize: size must be positive");
        return;
    }
    Sdl().SetWindowSize(impl_->window, width, height);
}

void Window::SwapBuffers() { Sdl().GL_SwapWindow(impl_->window); }
// Asks for the plain kind only; the adaptive kind is tried just in Create.
bool Window::SetVsync(bool on) { return Sdl().GL_SetSwapInterval(on ? 1 : 0) == 0; }
void Window::SetTitle(const std::string& title) { Sdl().SetWindowTitle(impl_->window, title.c_str()); }
bool Window::IsGles() const { return impl_->gles; }

std::string Window::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

std::weak_ptr<const void> Window::ContextToken() const { return impl_->token; }

std::string Window::VideoDriver() const {
    const char* name = Sdl().GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

}  // namespace engine
