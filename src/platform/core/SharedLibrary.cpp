/*
 * Thin layer over dlopen and dlsym that hands out raw handles, which nothing here closes, and
 * answers null in the browser build.
 */
#include "platform/core/SharedLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

void* OpenSharedLibrary(const char* soname, std::string& error) {
#ifdef __EMSCRIPTEN__
    error = std::string(soname) + ": the browser build opens no libraries";
    return nullptr;
#else
    // RTLD_NOW resolves the library's functions here, so an incomplete one fails at this call and
    // not in mid-run.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : std::string(soname) + ": not found";
    }
    return library;
#endif
}

void* SharedLibrarySymbol(void* library, const char* name) {
#ifdef __EMSCRIPTEN__
    (void)library;
    (void)name;
    return nullptr;
#else
    return library != nullptr ? dlsym(library, name) : nullptr;
#endif
}

}  // namespace engine
