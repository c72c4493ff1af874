# The WebAssembly build (emscripten): libraries come from build-web/prefix,
# built by scripts/web from Debian's sources; no tests or benchmarks.
set(TRAINSIM_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/prefix" CACHE PATH "Web libraries")
set(TRAINSIM_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TRAINSIM_BUILD_BENCH OFF CACHE BOOL "" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH "${TRAINSIM_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TRAINSIM_WEB_PREFIX}")
set(BULLET_ROOT "${TRAINSIM_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${TRAINSIM_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
link_directories("${TRAINSIM_WEB_PREFIX}/lib")
include_directories(SYSTEM "${TRAINSIM_WEB_PREFIX}/include")
# emscripten's libc++ 13 has only the experimental coroutine header.
add_compile_options(-Wno-deprecated-experimental-coroutine)
