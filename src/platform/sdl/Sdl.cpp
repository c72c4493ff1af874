/*
 * Fills a table of SDL function pointers on the first Sdl() call, from the linked functions under
 * Emscripten and from a shared library elsewhere.
 */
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
    const auto bind = [&f](void* library) {
        bool all = true;
// The call stands left of &&, so the remaining names are still tried after one fails.
#define ENGINE_SDL_BIND(name) all = BindFunction(library, "SDL_" #name, f.name) && all;
        ENGINE_SDL_FUNCTIONS(ENGINE_SDL_BIND)
#undef ENGINE_SDL_BIND
        return all;
    };
    if (!OpenSharedLibraryWith("libSDL2-2.0.so.0", "SDL", bind, error)) {
        LogError(error);
        // A fresh table, as f may already hold some pointers from a failed bind.
        return SdlFunctions{};
    }
    f.loaded = true;
    return f;
}

#endif

}  // namespace

const SdlFunctions& Sdl() {
    static const SdlFunctions functions = Load();
    return functions;
}

}  // namespace engine
