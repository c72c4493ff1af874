#pragma once
// Measures how long the GPU itself spends on each frame (renderer-internal),
// with timer queries: GL_TIME_ELAPSED on OpenGL 3.3 core (ARB_timer_query is
// core there), EXT_disjoint_timer_query on OpenGL ES 3 and
// EXT_disjoint_timer_query_webgl2 in a browser. Where neither is offered it
// measures nothing and the renderer's CPU time is the only figure.
//
// A frame's result comes back a few frames later (the GPU runs behind): Begin
// and End bracket one frame's drawing, Collect hands over the newest finished
// frame's time. A few queries are kept in a ring so that no call waits for the
// GPU; a frame whose query is still busy when its slot comes round again is
// not measured. A disjoint event (the GPU's clock changed, or it was taken by
// another process) throws away the frames in flight.

#include <optional>

namespace engine {

class GpuFrameTimer {
public:
    GpuFrameTimer() = default;
    ~GpuFrameTimer();
    GpuFrameTimer(const GpuFrameTimer&) = delete;
    GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;

    /// Looks for timer queries in the current context; false where there are none.
    bool Init(bool gles);
    bool Available() const { return kind_ != Kind::None; }

    /// Brackets one frame's drawing (no-ops without timer queries).
    void Begin();
    void End();
    /// Milliseconds of GPU time of the newest frame finished since the last
    /// call, or nothing when none finished (or there are no timer queries).
    std::optional<double> Collect();

private:
    enum class Kind { None, Core, Extension };
    static constexpr int kRing = 4;

    bool Disjoint() const;

    Kind kind_ = Kind::None;
    unsigned int queries_[kRing] = {};
    bool pending_[kRing] = {};
    int next_ = 0;     ///< the slot the next Begin uses
    bool open_ = false;  ///< between Begin and End
};

}  // namespace engine
