#include "platform/render/GpuFrameTimer.h"

#include "platform/render/GlApi.h"

#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

namespace {

// From EXT_disjoint_timer_query (and its WebGL 2 form); the same values as the
// desktop's GL_TIME_ELAPSED.
constexpr unsigned int kTimeElapsed = 0x88BF;
constexpr unsigned int kGpuDisjoint = 0x8FBB;

/// The context offers the extension `name` ("GL_" and its name; a browser names it without the "GL_").
bool HasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    // A browser lists what it could offer; an extension works only once enabled.
    return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), name + 3) == EM_TRUE;
#else
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext == nullptr) continue;
        if (std::strcmp(ext, name) == 0) return true;
        if (std::strncmp(ext, "GL_", 3) != 0 && std::strcmp(ext, name + 3) == 0) return true;
    }
    return false;
#endif
}

}  // namespace

GpuFrameTimer::~GpuFrameTimer() {
    if (kind_ != Kind::None) glDeleteQueries(kRing, queries_);
}

bool GpuFrameTimer::Init(bool gles) {
    kind_ = Kind::None;
    if (!gles) {
        kind_ = Kind::Core;
    } else if (HasExtension("GL_EXT_disjoint_timer_query_webgl2") || HasExtension("GL_EXT_disjoint_timer_query")) {
        kind_ = Kind::Extension;
    }
    if (kind_ == Kind::None) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenQueries(kRing, queries_);
    if (glGetError() != GL_NO_ERROR) {
        kind_ = Kind::None;
        return false;
    }
    return true;
}

bool GpuFrameTimer::Disjoint() const {
    if (kind_ != Kind::Extension) return false;
    GLint disjoint = 0;
    glGetIntegerv(kGpuDisjoint, &disjoint);
    return disjoint != 0;
}

void GpuFrameTimer::Begin() {
    if (kind_ == Kind::None || open_) return;
    if (pending_[next_]) return;  // still busy from a few frames ago: this frame goes unmeasured
    glBeginQuery(kTimeElapsed, queries_[next_]);
    open_ = true;
}

void GpuFrameTimer::End() {
    if (!open_) return;
    glEndQuery(kTimeElapsed);
    open_ = false;
    pending_[next_] = true;
    next_ = (next_ + 1) % kRing;
}

std::optional<double> GpuFrameTimer::Collect() {
    if (kind_ == Kind::None) return std::nullopt;
    if (Disjoint()) {
        // The times in flight cannot be trusted: start over.
        for (bool& p : pending_) p = false;
        return std::nullopt;
    }
    std::optional<double> newest;
    // Oldest first, so the newest finished one is the last kept.
    for (int k = 0; k < kRing; ++k) {
        const int slot = (next_ + k) % kRing;
        if (!pending_[slot]) continue;
        GLuint available = 0;
        glGetQueryObjectuiv(queries_[slot], GL_QUERY_RESULT_AVAILABLE, &available);
        if (available == 0) break;  // later ones are not done either
        GLuint nanoseconds = 0;     // 32 bits hold 4 s: far more than a frame
        glGetQueryObjectuiv(queries_[slot], GL_QUERY_RESULT, &nanoseconds);
        pending_[slot] = false;
        newest = static_cast<double>(nanoseconds) / 1.0e6;
    }
    return newest;
}

}  // namespace engine
