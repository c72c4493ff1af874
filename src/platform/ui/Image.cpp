/*
 * Draws an image as a single quad, or as up to nine when a sliced sprite has a border. Without a
 * sprite the quad gets no texture and shows the plain colour. A sliced image whose sprite has no
 * border takes the single-quad path, the only one where the aspect fit applies.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::Emit(const UiSpace& space, float groupAlpha, UiDrawContext& ctx) {
    const Vec4 colour = EffectiveColour(groupAlpha);
    if (!sprite_) {
        EmitQuad(ctx.list, space, space.rect, Vec4(0, 0, 1, 1), colour, nullptr);
        return;
    }
    if (type_ == ImageType::Sliced && sprite_->HasBorder()) {
        EmitSliced(space, colour, ctx.list);
        return;
    }
    UiRect r = space.rect;
    if (preserveAspect_ && sprite_->Rect().Width() > 0.0f && sprite_->Rect().Height() > 0.0f) {
        const float aspect = sprite_->Rect().Width() / sprite_->Rect().Height();
        Vec2 size = r.Size();
        // Shortens whichever side is too long and never lengthens one: a square sprite in a 200 by
        // 100 rectangle becomes 100 by 100 about the same centre.
        if (size.x / std::max(size.y, 1e-6f) > aspect) {
            size.x = size.y * aspect;
        } else {
            size.y = size.x / aspect;
        }
        const Vec2 c = r.Center();
        r = UiRect{c - size * 0.5f, c + size * 0.5f};
    }
    EmitQuad(ctx.list, space, r, sprite_->Uv(), colour, sprite_->GetTexture());
}

void Image::EmitSliced(const UiSpace& space, Vec4 colour, UiDrawList& list) const {
    const Vec4 b = sprite_->Border();  // left, bottom, right, top (sprite pixels)
    const Vec2 spriteSize = sprite_->Rect().Size();
    const UiRect& r = space.rect;
    // Border sizes in units, shrunk together when the rectangle is smaller than both borders.
    Vec4 u = b * borderScale_;
    // Two borders of 30 units in a width of 40 give 40 / 60, so each shrinks to 20 and the middle
    // column has no width.
    const float fitX = (u.x + u.z) > r.Width() && (u.x + u.z) > 0.0f ? r.Width() / (u.x + u.z) : 1.0f;
    const float fitY = (u.y + u.w) > r.Height() && (u.y + u.w) > 0.0f ? r.Height() / (u.y + u.w) : 1.0f;
    u.x *= fitX;
    u.z *= fitX;
    u.y *= fitY;
    u.w *= fitY;

    const float xs[4] = {r.min.x, r.min.x + u.x, r.max.x - u.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + u.y, r.max.y - u.w, r.max.y};
    const float pxs[4] = {0.0f, b.x, spriteSize.x - b.z, spriteSize.x};
    const float pys[4] = {0.0f, b.y, spriteSize.y - b.w, spriteSize.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const UiRect cell{Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1])};
            const UiRect px{Vec2(pxs[i], pys[j]), Vec2(pxs[i + 1], pys[j + 1])};
            // Borders that use up the sprite leave no middle to sample; cells with no area on
            // screen are dropped by EmitQuad.
            if (px.Width() <= 0.0f || px.Height() <= 0.0f) continue;
            EmitQuad(list, space, cell, sprite_->UvOf(px), colour, sprite_->GetTexture());
        }
    }
}

}  // namespace engine
