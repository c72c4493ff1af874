#pragma once
// The one place the renderer takes its OpenGL declarations from: libepoxy on the
// desktop (OpenGL 3.3 core or GLES 3), the browser's WebGL 2 (GLES 3) on the web.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
