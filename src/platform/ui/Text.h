#pragma once
// A text widget: any Latin-1 text (UTF-8 or Latin-1 bytes), in DejaVu Sans
// regular or bold, `FontSize` canvas units high, aligned within its rectangle,
// wrapped at word boundaries (optional), with an optional drop shadow for
// reading on any background. Lines are separated by '\n'.

#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text();
    explicit Text(std::string text, float fontSize = 32.0f, Vec4 colour = Vec4(1.0f),
                  TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Regular);

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) {
        fontSize_ = size > 0.0f ? size : 1.0f;
        Changed();
    }
    FontStyle Style() const { return style_; }
    void SetStyle(FontStyle style) {
        style_ = style;
        Changed();
    }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) {
        alignment_ = alignment;
        Changed();
    }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) {
        wrap_ = on;
        Changed();
    }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float factor) {
        lineSpacing_ = factor;
        Changed();
    }
    /// With shrink-to-fit a text whose widest line is wider than its rectangle is
    /// drawn smaller, just enough to fit (a growing number in a fixed box).
    bool ShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool on) {
        shrinkToFit_ = on;
        Changed();
    }
    /// The size the text is drawn at in a rectangle `width` units wide with `font`:
    /// FontSize(), or less with shrink-to-fit.
    float DrawnSize(const Font& font, float width) const;

    bool HasShadow() const { return shadow_; }
    /// Shadow offset in canvas units (x right, y up).
    void SetShadow(bool on, Vec4 colour = Vec4(0.0f, 0.0f, 0.0f, 0.55f), Vec2 offset = Vec2(2.0f, -2.0f)) {
        shadow_ = on;
        shadowColour_ = colour;
        shadowOffset_ = offset;
        Changed();
    }

    struct PlacedGlyph {
        UiRect box;  ///< in the element's units
        Vec4 uv;
    };
    /// Places the glyphs of the text in `rect` (element units) using `font`.
    std::vector<PlacedGlyph> LayOut(const Font& font, const UiRect& rect) const;
    /// Lines after wrapping to `width` units with `font` (for tests and tools).
    std::vector<std::vector<std::uint32_t>> Lines(const Font& font, float width) const;

    void Emit(const UiSpace& space, float groupAlpha, UiDrawContext& ctx) override;

private:
    float UnitsPerFontPixel(const Font& font) const { return fontSize_ / font.PixelHeight(); }
    /// Widest line, unwrapped, at FontSize().
    float WidestLine(const Font& font) const;
    float LineWidth(const Font& font, const std::vector<std::uint32_t>& line) const;

    std::string text_;
    float fontSize_ = 32.0f;
    FontStyle style_ = FontStyle::Regular;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    bool shrinkToFit_ = false;
    float lineSpacing_ = 1.0f;
    bool shadow_ = false;
    Vec4 shadowColour_{0.0f, 0.0f, 0.0f, 0.55f};
    Vec2 shadowOffset_{2.0f, -2.0f};
};

}  // namespace engine
