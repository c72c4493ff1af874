#include "platform/sdl/Sdl.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__

SdlFunctions Load() {
    SdlFunctions f;
#define ENGINE_SDL_BIND(name) f.name = &SDL_##name;
    ENGINE_SDL_FUNCTIONS(ENGINE_SDL_BIND)
#undef ENGINE_SDL_BIND
    f.loaded = true;
    return f;
}

#else

template <typename F>
bool Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

SdlFunctions Load() {
    SdlFunctions f;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        LogError(std::string("cannot load SDL (") + (why != nullptr ? why : "not found") + ")");
        return f;
    }
    bool all = true;
#define ENGINE_SDL_BIND(name) all = Bind(library, "SDL_" #name, f.name) && all;
    ENGINE_SDL_FUNCTIONS(ENGINE_SDL_BIND)
#undef ENGINE_SDL_BIND
    if (!all) {
        LogError("this SDL lacks a function the game uses");
        return SdlFunctions{};
    }
    f.loaded = true;
    return f;  // the library stays open for the rest of the run
}

#endif

}  // namespace

const SdlFunctions& Sdl() {
    static const SdlFunctions functions = Load();
    return functions;
}

}  // namespace engine
