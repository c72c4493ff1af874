#pragma once
// Libraries the desktop program opens when it first needs them instead of linking
// them (libcurl, SDL, OpenAL, libepoxy): a run that never needs one loads neither it
// nor the libraries it links in turn, whose symbol look-ups were most of the
// program's start.

#include <string>

namespace engine {

/// Opens the shared library `soname` for the rest of the run; null when it cannot be
/// opened (the loader's reason in `error`). Always null in the browser build.
void* OpenSharedLibrary(const char* soname, std::string& error);
/// The address of `name` in `library`, or null.
void* SharedLibrarySymbol(void* library, const char* name);

/// Sets `function` to `name` in `library`; false when the library lacks it.
template <typename F>
bool BindFunction(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(SharedLibrarySymbol(library, name));
    return function != nullptr;
}

/// Opens `soname` (`what` in messages) for the rest of the run and lets `bind(library)`
/// find the functions the game uses in it; false, with the reason in `error`, when the
/// library cannot be opened or `bind` finds one missing.
template <typename Bind>
bool OpenSharedLibraryWith(const char* soname, const char* what, Bind&& bind, std::string& error) {
    void* library = OpenSharedLibrary(soname, error);
    if (library == nullptr) {
        error = std::string("cannot load ") + what + " (" + error + ")";
        return false;
    }
    if (!bind(library)) {
        error = std::string("this ") + what + " lacks a function the game uses";
        return false;
    }
    return true;
}

}  // namespace engine
