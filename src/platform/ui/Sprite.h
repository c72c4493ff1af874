#pragma once
// A rectangle cut from a texture, with a pivot and an optional nine-slice border.
// The rectangle is in texture pixels with its origin at the texture's
// bottom-left corner (x right, y up).

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    /// A sprite of `rect` (clamped to the texture, logged when it had to be) with
    /// `pivot` (0–1 within the rect) and `border` (left, bottom, right, top pixels
    /// that a sliced image keeps unstretched). Null texture → null sprite.
    static SpritePtr Create(TexturePtr texture, UiRect rect, Vec2 pivot = Vec2(0.5f), Vec4 border = Vec4(0.0f));
    /// The whole texture.
    static SpritePtr FromTexture(TexturePtr texture, Vec2 pivot = Vec2(0.5f), Vec4 border = Vec4(0.0f));

    const TexturePtr& GetTexture() const { return texture_; }
    const UiRect& Rect() const { return rect_; }
    Vec2 Pivot() const { return pivot_; }
    Vec4 Border() const { return border_; }
    bool HasBorder() const { return border_ != Vec4(0.0f); }
    /// Texture coordinates of a sub-rectangle given in the sprite's pixels
    /// (origin bottom-left of the sprite): u0, v0, u1, v1 with v = 0 at the texture's top row.
    Vec4 UvOf(UiRect spritePixels) const;
    Vec4 Uv() const { return UvOf(UiRect{Vec2(0.0f), rect_.Size()}); }

    Sprite(TexturePtr texture, UiRect rect, Vec2 pivot, Vec4 border)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border) {}

private:
    TexturePtr texture_;
    UiRect rect_;
    Vec2 pivot_;
    Vec4 border_;
};

}  // namespace engine
