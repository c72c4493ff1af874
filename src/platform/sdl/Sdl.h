#pragma once
// SDL's functions as the engine calls them, through Sdl(). On the desktop the
// library is opened when the first of them is needed, not linked: a headless run
// needs none, so it loads neither SDL nor the window-system, sound and desktop-bus
// libraries SDL itself links (a good part of the program's start). In the
// browser build they are SDL's own functions.

#include <SDL.h>

namespace engine {

#define ENGINE_SDL_FUNCTIONS(X) \
    X(CreateWindow)             \
    X(DestroyWindow)            \
    X(DisableScreenSaver)       \
    X(EnableScreenSaver)        \
    X(GetCurrentVideoDriver)    \
    X(GetError)                 \
    X(GetWindowFromID)          \
    X(GetWindowID)              \
    X(GetWindowSize)            \
    X(GL_CreateContext)         \
    X(GL_DeleteContext)         \
    X(GL_GetDrawableSize)       \
    X(GL_MakeCurrent)           \
    X(GL_ResetAttributes)       \
    X(GL_SetAttribute)          \
    X(GL_SetSwapInterval)       \
    X(GL_SwapWindow)            \
    X(InitSubSystem)            \
    X(OpenURL)                  \
    X(PollEvent)                \
    X(QuitSubSystem)            \
    X(SetWindowSize)            \
    X(SetWindowTitle)

struct SdlFunctions {
    /// False when the library could not be opened (logged once): every pointer is null.
    bool loaded = false;
#define ENGINE_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    ENGINE_SDL_FUNCTIONS(ENGINE_SDL_MEMBER)
#undef ENGINE_SDL_MEMBER
};

/// SDL's functions, the library opened on the first call (thread-safe).
const SdlFunctions& Sdl();

}  // namespace engine
