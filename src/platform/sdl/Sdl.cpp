#include "platform/sdl/Sdl.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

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

SdlFunctions Load() {
    SdlFunctions f;
    std::string error;
    void* library = OpenSharedLibrary("libSDL2-2.0.so.0", error);
    if (library == nullptr) {
        LogError("cannot load SDL (" + error + ")");
        return f;
    }
    bool all = true;
#define ENGINE_SDL_BIND(name) all = BindFunction(library, "SDL_" #name, f.name) && all;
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
