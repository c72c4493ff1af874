#pragma once
// The standard easing curves (Robert Penner's set). Each maps the elapsed share
// of a tween, t in [0, 1], to its progress; every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1 (back and elastic overshoot in between).

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Progress of curve `ease` at elapsed share `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

/// Parses a curve name as scene data writes it: "Linear", "OutExpo", "easeOutExpo",
/// "EaseInOutSine" (case-insensitive). Returns false (and leaves `out`) for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
