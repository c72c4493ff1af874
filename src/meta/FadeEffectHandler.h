#pragma once
// Fades a widget in or out each time its object is shown: the alpha of the
// image on the object (its red, green and blue stay), or, on a panel without
// an image, the alpha of the panel's canvas group.

#include "platform/core/Component.h"

namespace game {

/// Where a fade starts: transparent for FadeIn, opaque for fadeOut.
enum class FADETYPE { FadeIn = 0, fadeOut = 1 };

class FadeEffectHandler : public engine::Component {
public:
    FADETYPE _fademode = FADETYPE::FadeIn;  ///< start value of the fade
    float fadeAmount = 0.0f;                ///< alpha at which the fade ends (0 transparent, 1 opaque)
    float fadeTime = 0.0f;                  ///< seconds of game time the fade lasts
    float fadeDelay = 0.0f;                 ///< seconds of game time before it begins

    /// Sets the alpha to the start value of `_fademode` (through OnUpdateProcess).
    void SetToDefaultValue();
    /// Starts the fade from the start value of `_fademode` to `_fd_Amount` over
    /// `_fd_time` seconds after `_fd_delay` seconds, linear.
    void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
    /// The fade's per-frame callback: sets the alpha to `_value`.
    void OnUpdateProcess(float _value);

    /// Shown (also the first time): drops a tween still running on the object and fades again from the start.
    void OnEnable() override;

private:
    float StartValue() const { return _fademode == FADETYPE::FadeIn ? 0.0f : 1.0f; }
};

}  // namespace game
