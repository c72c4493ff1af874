#include "platform/render/GlApi.h"

#ifndef __EMSCRIPTEN__

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace engine {

namespace {

EpoxyPointers LoadEpoxy() {
    EpoxyPointers p;
    std::string error;
    void* library = OpenSharedLibrary("libepoxy.so.0", error);
    if (library == nullptr) {
        LogError("cannot load libepoxy (" + error + ")");
        return p;
    }
    bool all = true;
#define ENGINE_GL_BIND(name) all = BindFunction(library, "epoxy_gl" #name, p.name) && all;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_BIND)
#undef ENGINE_GL_BIND
    if (!all) {
        LogError("this libepoxy lacks a function the game uses");
        return EpoxyPointers{};
    }
    p.loaded = true;
    return p;  // the library stays open for the rest of the run
}

}  // namespace

const EpoxyPointers& Epoxy() {
    static const EpoxyPointers pointers = LoadEpoxy();
    return pointers;
}

}  // namespace engine

#endif
