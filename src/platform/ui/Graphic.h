#pragma once
// Base of the drawn widgets (Image, Text). A graphic draws in its element's
// rectangle with its colour (alpha included), multiplied by the tint its control
// sets (pressed, disabled) and the alpha of any CanvasGroup above it. Graphics
// that are raycast targets take touches (and hide them from the scene).

#include <cstdint>
#include <vector>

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
    /// panel alpha `groupAlpha`. Called by the UI system in draw order: the
    /// quads of the last frame again when nothing they were made from has
    /// changed (the space, the group alpha, colour, tint and the widget's own
    /// settings and picture), else Emit's afresh.
    void Draw(const UiSpace& space, float groupAlpha, UiDrawContext& ctx);
    /// Makes this graphic's quads (Draw keeps them for the frames that follow).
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
    /// Called by every setter of a widget that changes what it emits, beyond the
    /// colour and the tint (which Draw compares).
    void Changed() { ++version_; }
    /// Changes whenever something the widget draws from changes outside it (a picture's pixels).
    virtual std::uint64_t ContentVersion() const { return 0; }

    Vec4 colour_{1.0f};
    Vec4 tint_{1.0f};
    bool raycastTarget_ = true;

private:
    /// What the kept quads were made from.
    struct Drawn {
        bool valid = false;
        UiSpace space;
        float groupAlpha = 0.0f;
        Vec4 colour{0.0f};
        Vec4 tint{0.0f};
        std::uint64_t version = 0;
        std::uint64_t content = 0;
        std::uint64_t fonts = 0;
        std::vector<UiQuad> quads;
    };
    std::uint64_t version_ = 0;
    Drawn drawn_;
};

}  // namespace engine
