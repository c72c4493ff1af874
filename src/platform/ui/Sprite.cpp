/*
 * Cuts sprites out of textures and converts sprite pixels, counted from the bottom-left, to
 * texture coordinates, counted from the top. FromTexture goes through Create, so both bring the
 * border to zero or more.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

SpritePtr Sprite::Create(TexturePtr texture, UiRect rect, Vec2 pivot, Vec4 border) {
    if (!texture) {
        LogWarning("Sprite::Create: no texture");
        return nullptr;
    }
    const Vec2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    // For a texture 100 wide, a rectangle from x = 80 to 120 becomes 80 to 100.
    UiRect clamped{glm::clamp(rect.min, Vec2(0.0f), size), glm::clamp(rect.max, Vec2(0.0f), size)};
    if (!(clamped == rect)) LogWarning("Sprite::Create: rectangle exceeds the texture; clamped");
    return std::make_shared<Sprite>(std::move(texture), clamped, pivot, glm::max(border, Vec4(0.0f)));
}

SpritePtr Sprite::FromTexture(TexturePtr texture, Vec2 pivot, Vec4 border) {
    if (!texture) return nullptr;
    const Vec2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), UiRect{Vec2(0.0f), size}, pivot, border);
}

Vec4 Sprite::UvOf(UiRect spritePixels) const {
    const float w = static_cast<float>(std::max(1, texture_->Width()));
    const float h = static_cast<float>(std::max(1, texture_->Height()));
    const Vec2 lo = rect_.min + spritePixels.min;
    const Vec2 hi = rect_.min + spritePixels.max;
    // Flipping y swaps the ends: in a texture 100 high, y from 0 to 25 gives v0 = 0.75 and v1 = 1.
    return Vec4(lo.x / w, 1.0f - hi.y / h, hi.x / w, 1.0f - lo.y / h);
}

}  // namespace engine
