/*
 * Breaks a string into lines of code points, places their glyphs in the element's rectangle and
 * emits a textured quad for each. Emit chooses a font by the height on screen and calls LayOut,
 * which takes the shrink factor from DrawnSize and the lines from Lines. Measuring ignores
 * shrinking, so LayOut has to apply the factor to every width and font metric it uses.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <limits>

#include "platform/ui/FontLibrary.h"

namespace engine {

Text::Text() { raycastTarget_ = false; }

Text::Text(std::string text, float fontSize, Vec4 colour, TextAnchor alignment, FontStyle style)
    : text_(std::move(text)), style_(style), alignment_(alignment) {
    // The setter turns a size of zero or less into 1, which keeps LayOut's division by fontSize_
    // valid.
    SetFontSize(fontSize);
    colour_ = colour;
    raycastTarget_ = false;
}

void Text::SetText(std::string text) {
    if (text == text_) return;  // the same text set every frame lays out nothing again
    text_ = std::move(text);
    Changed();
}

float Text::LineWidth(const Font& font, const std::vector<std::uint32_t>& line) const {
    float w = 0.0f;
    for (std::uint32_t cp : line) {
        // A code point without a glyph adds no width, and LayOut skips it too, so measured and
        // placed widths agree.
        if (const Font::Glyph* g = font.Find(cp)) w += g->advance;
    }
    return w * UnitsPerFontPixel(font);
}

std::vector<std::vector<std::uint32_t>> Text::Lines(const Font& font, float width) const {
    // Starting with one line means an empty text still gives one, and lines.size() - 1 in LayOut
    // cannot wrap round.
    std::vector<std::vector<std::uint32_t>> lines(1);
    const std::vector<std::uint32_t> cps = DecodeText(text_);
    const float k = UnitsPerFontPixel(font);
    float lineWidth = 0.0f;
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            lineWidth = 0.0f;
            ++i;
            continue;
        }
        // One word (with the spaces that follow it) at a time.
        size_t end = i;
        while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
        // Empty when i stands on a space, as at the start of an indented line; the space loop
        // below then moves on, so each pass makes progress.
        std::vector<std::uint32_t> word(cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end));
        const float wordWidth = LineWidth(font, word);
        // A word wider than the whole line stays in one piece, since an empty line is not broken
        // again. With width 100, a line at 60 and a word of 45 make 105, so the word moves down.
        // The small tolerance keeps rounding from wrapping a line that just fits.
        if (wrap_ && lineWidth > 0.0f && lineWidth + wordWidth > width + 1e-3f) {
            while (!lines.back().empty() && lines.back().back() == ' ') lines.back().pop_back();
            lines.emplace_back();
            lineWidth = 0.0f;
        }
        lines.back().insert(lines.back().end(), word.begin(), word.end());
        lineWidth += wordWidth;
        // Spaces are added without a width check and may run past the edge; trailing ones are
        // trimmed at a wrap or in LayOut.
        while (end < cps.size() && cps[end] == ' ') {
            lines.back().push_back(' ');
            if (const Font::Glyph* g = font.Find(' ')) lineWidth += g->advance * k;
            ++end;
        }
        i = end;
    }
    return lines;
}

float Text::WidestLine(const Font& font) const {
    float widest = 0.0f;
    // With infinite width nothing wraps, so the lines are split at '\n' alone.
    for (const auto& line : Lines(font, std::numeric_limits<float>::infinity())) {
        widest = std::max(widest, LineWidth(font, line));
    }
    return widest;
}

float Text::DrawnSize(const Font& font, float width) const {
    if (!shrinkToFit_ || width <= 0.0f) return fontSize_;
    const float widest = WidestLine(font);
    // At size 32, a widest line of 400 in a width of 300 is drawn at 32 * 300 / 400 = 24.
    return widest > width ? fontSize_ * width / widest : fontSize_;
}

std::vector<Text::PlacedGlyph> Text::LayOut(const Font& font, const UiRect& rect) const {
    std::vector<PlacedGlyph> out;
    // Widths measured at FontSize() scale by `shrink` to the drawn size.
    const float shrink = DrawnSize(font, rect.Width()) / fontSize_;
    const float k = UnitsPerFontPixel(font) * shrink;
    // Lines measures unshrunk text, so the width is enlarged to match: 300 at a shrink of 0.75
    // wraps at 400.
    std::vector<std::vector<std::uint32_t>> lines = Lines(font, rect.Width() / shrink);
    for (auto& line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    const float ascent = font.Ascent() * k;
    const float lineHeight = font.LineHeight() * k * lineSpacing_;
    // Line spacing stretches the steps between baselines, not the first line: three lines have two
    // steps.
    const float blockHeight = (font.Ascent() - font.Descent()) * k + lineHeight * static_cast<float>(lines.size() - 1);

    // Relies on TextAnchor listing its values in rows of three: MiddleRight is 5, giving column 2
    // and row 1.
    const int column = static_cast<int>(alignment_) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment_) / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.max.y;
    if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.min.y + blockHeight;

    float baseline = top - ascent;
    for (const auto& line : lines) {
        const float width = LineWidth(font, line) * shrink;
        float pen = rect.min.x;
        if (column == 1) pen = rect.Center().x - width * 0.5f;
        if (column == 2) pen = rect.max.x - width;
        for (std::uint32_t cp : line) {
            const Font::Glyph* g = font.Find(cp);
            if (g == nullptr) continue;
            // A glyph with an empty box gets no quad but still moves the pen.
            if (g->box.Width() > 0.0f && g->box.Height() > 0.0f) {
                PlacedGlyph p;
                p.box = UiRect{Vec2(pen, baseline) + g->box.min * k, Vec2(pen, baseline) + g->box.max * k};
                p.uv = g->uv;
                out.push_back(p);
            }
            pen += g->advance * k;
        }
        baseline -= lineHeight;
    }
    return out;
}

void Text::Emit(const UiSpace& space, float groupAlpha, UiDrawContext& ctx) {
    if (text_.empty()) return;
    // The second column of toScreen is the local y axis in pixels, so its length is the vertical
    // scale: size 24 at 2 pixels per unit is 48.
    const float screenHeight = fontSize_ * glm::length(Vec2(space.toScreen[1]));
    if (screenHeight < 0.5f) return;
    const Font* font = ctx.fonts.Get(style_, screenHeight);
    if (font == nullptr) return;
    if (shrinkToFit_) {
        // The atlas of the size it is drawn at, so a shrunk text stays sharp.
        const float drawn = DrawnSize(*font, space.rect.Width());
        if (drawn < fontSize_) {
            // If no smaller font is available the first one stays, and LayOut still scales its
            // glyphs down to fit.
            if (const Font* smaller = ctx.fonts.Get(style_, screenHeight * drawn / fontSize_)) font = smaller;
        }
    }
    const std::vector<PlacedGlyph> glyphs = LayOut(*font, space.rect);
    const Vec4 colour = EffectiveColour(groupAlpha);
    if (shadow_) {
        Vec4 sc = shadowColour_;
        // The shadow fades together with the text and its group.
        sc.a *= colour.a;
        // All shadows go into the list before the first glyph, so no shadow is emitted over a
        // neighbouring letter.
        for (const PlacedGlyph& g : glyphs) {
            const UiRect box{g.box.min + shadowOffset_, g.box.max + shadowOffset_};
            EmitQuad(ctx.list, space, box, g.uv, sc, font->Atlas());
        }
    }
    for (const PlacedGlyph& g : glyphs) EmitQuad(ctx.list, space, g.box, g.uv, colour, font->Atlas());
}

}  // namespace engine
