#pragma once
// Base of the drawn widgets (Image, Text). A graphic draws in its element's
// rectangle with its colour (alpha included), multiplied by the tint its control
// sets (pressed, disabled) and the alpha of any CanvasGroup above it. Graphics
// that are raycast targets take touches (and hide them from the scene).

#include "platform/core/Component.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Graphic : public Component {
public:
    Vec4 Colour() const { return colour_; }
    void SetColour(Vec4 colour) { colour_ = colour; }
    float Alpha() const { return colour_.a; }
    void SetAlpha(float alpha) { colour_.a = alpha; }

    /// Set by the control that owns this graphic; multiplies the colour.
    Vec4 Tint() const { return tint_; }
    void SetTint(Vec4 tint) { tint_ = tint; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    /// Appends this graphic's quads for an element resolved to `space`, with the
    /// panel alpha `groupAlpha`. Called by the UI system in draw order.
    virtual void Emit(const UiSpace& space, float groupAlpha, UiDrawContext& ctx) = 0;

    /// Colour × tint × group alpha.
    Vec4 EffectiveColour(float groupAlpha) const {
        Vec4 c = colour_ * tint_;
        c.a *= groupAlpha;
        return c;
    }

    /// Appends one quad of local rectangle `local` in `space` (rotation and scale
    /// follow the space). Empty or zero-alpha quads are skipped.
    static void EmitQuad(UiDrawList& list, const UiSpace& space, const UiRect& local, Vec4 uv, Vec4 colour,
                         const TexturePtr& texture);

protected:
    Vec4 colour_{1.0f};
    Vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine
