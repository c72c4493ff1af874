/*
 * Opens libepoxy at run time and fills the pointer table that the gl macros of the header call
 * through.
 */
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
    const auto bind = [&p](void* library) {
        bool all = true;
// BindFunction stands before `&& all`, so it still runs for the remaining names after one has
// failed.
#define ENGINE_GL_BIND(name) all = BindFunction(library, "epoxy_gl" #name, p.name) && all;
        ENGINE_GL_FUNCTIONS(ENGINE_GL_BIND)
#undef ENGINE_GL_BIND
        return all;
    };
    if (!OpenSharedLibraryWith("libepoxy.so.0", "libepoxy", bind, error)) {
        LogError(error);
        // A fresh table is returned because p may already hold some addresses from a failed
        // attempt.
        return EpoxyPointers{};
    }
    p.loaded = true;
    return p;
}

}  // namespace

const EpoxyPointers& Epoxy() {
    // A failed load is kept as well, so it is not tried again.
    static const EpoxyPointers pointers = LoadEpoxy();
    return pointers;
}

}  // namespace engine

#endif
