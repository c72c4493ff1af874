/*
 * Turns a tween's elapsed share into progress along a chosen easing curve, and turns curve names
 * into enum values. EaseValue settles both ends of the range first and then hands the interior to
 * one helper per curve family, so the helpers may assume 0 < t < 1. Within a family the In, Out
 * and InOut forms share a helper, with InOut as the default branch. EaseFromName normalises the
 * text and looks it up in a constant table. Nothing here holds mutable state.
 */
#include "platform/tween/Easing.h"

#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
// Sets how far the Back curves overshoot: with this value OutBack peaks near 1.1 (at about t =
// 0.58) before settling at 1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness joined where each reaches 1. Since n1 = d1 * d1, the first one
// hits 1 at t = 1 / 2.75. Each later branch shifts t to the low point of its own arc, and the
// added constant is the height of that low point. For t = 0.5 the second branch gives 7.5625 *
// 0.04545^2 + 0.75, about 0.766.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float Quad(Ease e, float t) {
    switch (e) {
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // Both halves meet at 0.5 when t = 0.5; at t = 0.75 the second gives -1 + 2.5 * 0.75 =
        // 0.875.
        default: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    }
}

// `in` is the family's In member, and the offset of `e` from it selects the form. This relies on
// Ease declaring In, Out and InOut next to each other in that order; reordering the enum would
// silently pick the wrong curve.
float Power(Ease in, Ease e, float t, int n) {
    // In, Out, InOut of t^n for the cubic, quartic and quintic curves.
    const int kind = static_cast<int>(e) - static_cast<int>(in);
    if (kind == 0) return std::pow(t, static_cast<float>(n));
    if (kind == 1) return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
    // The factor 2^(n-1) makes the first half end at exactly one half: for n = 3 and t = 0.25 it
    // gives 4 * 0.015625 = 0.0625, and the second half mirrors it with 0.9375 at t = 0.75.
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

float Sine(Ease e, float t) {
    switch (e) {
        case Ease::InSine: return 1.0f - std::cos(t * kPiF / 2.0f);
        case Ease::OutSine: return std::sin(t * kPiF / 2.0f);
        default: return -(std::cos(kPiF * t) - 1.0f) / 2.0f;
    }
}

// The formulas don't reach the end values themselves: InExpo tends to 2^-10, about 0.001, at t =
// 0, and OutExpo to about 0.999 at t = 1. The exact 0 and 1 come from the early returns in
// EaseValue.
float Expo(Ease e, float t) {
    switch (e) {
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        default:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    }
}

// Quarter circles; the square roots stay real only because t lies within [0, 1].
float Circ(Ease e, float t) {
    switch (e) {
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        default:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    }
}

float Back(Ease e, float t) {
    switch (e) {
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        // Each half is a Back curve squeezed into half the time and height, with the larger
        // kBackInOut as its overshoot constant.
        default: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
    }
}

// A sine wave under an exponential envelope. c4 gives a period of 0.3 in t and c5 one of 0.225.
// The phase offsets make the InOut halves join: at t = 0.5 the sine is -1, so both yield 0.5.
float Elastic(Ease e, float t) {
    constexpr float c4 = 2.0f * kPiF / 3.0f;
    constexpr float c5 = 2.0f * kPiF / 4.5f;
    switch (e) {
        case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
        default:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    }
}

// Only the Out form is computed directly; In is it reversed in time and height, and InOut plays In
// and then Out at half size.
float Bounce(Ease e, float t) {
    switch (e) {
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        default: return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
}

struct NamedEase {
    const char* name;
    Ease ease;
};

// Keys must be lower case and without the "ease" prefix, because EaseFromName compares them with
// text already reduced to that form. A new curve needs an entry here as well as a case in
// EaseValue.
constexpr NamedEase kNames[] = {
    {"linear", Ease::Linear},
    {"inquad", Ease::InQuad},       {"outquad", Ease::OutQuad},       {"inoutquad", Ease::InOutQuad},
    {"incubic", Ease::InCubic},     {"outcubic", Ease::OutCubic},     {"inoutcubic", Ease::InOutCubic},
    {"inquart", Ease::InQuart},     {"outquart", Ease::OutQuart},     {"inoutquart", Ease::InOutQuart},
    {"inquint", Ease::InQuint},     {"outquint", Ease::OutQuint},     {"inoutquint", Ease::InOutQuint},
    {"insine", Ease::InSine},       {"outsine", Ease::OutSine},       {"inoutsine", Ease::InOutSine},
    {"inexpo", Ease::InExpo},       {"outexpo", Ease::OutExpo},       {"inoutexpo", Ease::InOutExpo},
    {"incirc", Ease::InCirc},       {"outcirc", Ease::OutCirc},       {"inoutcirc", Ease::InOutCirc},
    {"inback", Ease::InBack},       {"outback", Ease::OutBack},       {"inoutback", Ease::InOutBack},
    {"inelastic", Ease::InElastic}, {"outelastic", Ease::OutElastic}, {"inoutelastic", Ease::InOutElastic},
    {"inbounce", Ease::InBounce},   {"outbounce", Ease::OutBounce},   {"inoutbounce", Ease::InOutBounce},
};

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: case Ease::OutQuad: case Ease::InOutQuad: return Quad(ease, t);
        case Ease::InCubic: case Ease::OutCubic: case Ease::InOutCubic: return Power(Ease::InCubic, ease, t, 3);
        case Ease::InQuart: case Ease::OutQuart: case Ease::InOutQuart: return Power(Ease::InQuart, ease, t, 4);
        case Ease::InQuint: case Ease::OutQuint: case Ease::InOutQuint: return Power(Ease::InQuint, ease, t, 5);
        case Ease::InSine: case Ease::OutSine: case Ease::InOutSine: return Sine(ease, t);
        case Ease::InExpo: case Ease::OutExpo: case Ease::InOutExpo: return Expo(ease, t);
        case Ease::InCirc: case Ease::OutCirc: case Ease::InOutCirc: return Circ(ease, t);
        case Ease::InBack: case Ease::OutBack: case Ease::InOutBack: return Back(ease, t);
        case Ease::InElastic: case Ease::OutElastic: case Ease::InOutElastic: return Elastic(ease, t);
        case Ease::InBounce: case Ease::OutBounce: case Ease::InOutBounce: return Bounce(ease, t);
    }
    // Reached only for a value outside the enumerators, which then behaves as linear.
    return t;
}

bool EaseFromName(std::string_view name, Ease& out) {
    std::string key;
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Runs after lower-casing so that any spelling of the prefix matches, and only at position 0:
    // "EaseInOutSine" becomes "inoutsine". A bare "ease" leaves an empty key, which matches no
    // entry.
    if (key.rfind("ease", 0) == 0) key.erase(0, 4);
    for (const NamedEase& n : kNames) {
        if (key == n.name) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

}  // namespace engine
