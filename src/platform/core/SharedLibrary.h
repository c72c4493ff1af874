#pragma once
// Libraries the desktop program opens when it first needs them instead of linking
// them (libcurl, SDL, OpenAL): a run that never needs one loads neither it nor the
// libraries it links in turn, whose symbol look-ups were most of the program's start.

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

}  // namespace engine
