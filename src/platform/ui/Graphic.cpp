/*
 * Keeps each graphic's quads between frames: Draw compares what they were made from with the
 * present values, then copies them or has the widget emit new ones. EmitQuad turns a local
 * rectangle into an upright screen rectangle and a rotation about its middle.
 */
#include "platform/ui/Graphic.h"

#include <cmath>
#include <utility>

#include "platform/ui/FontLibrary.h"

namespace engine {

namespace {

bool Same(const UiRect& a, const UiRect& b) { return a.min == b.min && a.max == b.max; }

bool Same(const UiSpace& a, const UiSpace& b) {
    return a.toScreen == b.toScreen && Same(a.rect, b.rect) && Same(a.edges, b.edges);
}

}  // namespace

void Graphic::Draw(const UiSpace& space, float groupAlpha, UiDrawContext& ctx) {
    const std::uint64_t content = ContentVersion();
    const std::uint64_t fonts = ctx.fonts.Generation();
    if (drawn_.valid && drawn_.version == version_ && drawn_.content == content && drawn_.fonts == fonts &&
        drawn_.groupAlpha == groupAlpha && drawn_.colour == colour_ && drawn_.tint == tint_ && Same(drawn_.space, space)) {
        ctx.list.quads.insert(ctx.list.quads.end(), drawn_.quads.begin(), drawn_.quads.end());
        return;
    }
    // The list already holds the quads of graphics drawn earlier; those from this index on are
    // this graphic's own, provided Emit only appends.
    const size_t first = ctx.list.quads.size();
    Emit(space, groupAlpha, ctx);
    drawn_.valid = true;
    drawn_.space = space;
    drawn_.groupAlpha = groupAlpha;
    drawn_.colour = colour_;
    drawn_.tint = tint_;
    drawn_.version = version_;
    drawn_.content = content;
    drawn_.fonts = fonts;
    drawn_.quads.assign(ctx.list.quads.begin() + static_cast<std::ptrdiff_t>(first), ctx.list.quads.end());
}

void Graphic::EmitQuad(UiDrawList& list, const UiSpace& space, const UiRect& local, Vec4 uv, Vec4 colour,
                       const TexturePtr& texture) {
    if (colour.a <= 0.0f || local.Width() <= 0.0f || local.Height() <= 0.0f) return;
    const Vec2 xAxis(space.toScreen[0]);
    const Vec2 yAxis(space.toScreen[1]);
    const float sx = glm::length(xAxis);
    const float sy = glm::length(yAxis);
    if (sx <= 0.0f || sy <= 0.0f) return;
    const Vec2 centre = space.ToScreen(local.Center());
    const Vec2 size(local.Width() * sx, local.Height() * sy);

    // A mirrored element (a negative scale on one axis) flips its picture across its x axis.
    Vec2 turnAxis = xAxis;
    // A scale of (-1, 1) gives the x axis (-1, 0); reversed, it yields a turn of 0 instead of 180
    // degrees, and swapping u0 and u1 does the mirroring.
    if (glm::determinant(Mat3(space.toScreen)) < 0.0f) {
        turnAxis = -xAxis;
        std::swap(uv.x, uv.z);
    }

    UiQuad q;
    // The rectangle is given by its corner, before rotation: centre (100, 50) and size (40, 20)
    // start at (80, 40). The pivot of 0.5 keeps the centre in place as it turns.
    q.rect = Vec4(centre - size * 0.5f, size);
    q.uv = uv;
    q.colour = colour;
    q.texture = texture;
    const float turn = std::atan2(turnAxis.y, turnAxis.x) * kRadToDeg;
    q.rotationDegrees = std::abs(turn) < 1e-4f ? 0.0f : turn;
    q.pivot = Vec2(0.5f);
    list.quads.push_back(std::move(q));
}

}  // namespace engine
