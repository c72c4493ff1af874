#pragma once
// A TrueType font baked at one pixel height into an atlas texture (a coverage
// picture: white, the glyph coverage in alpha): printable ASCII and the Latin-1
// supplement.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/UiRect.h"

namespace engine {

enum class FontStyle { Regular, Bold };

class Font {
public:
    struct Glyph {
        /// Glyph box in pixels relative to the pen on the baseline (y up).
        UiRect box;
        /// Atlas coordinates u0, v0, u1, v1 (v = 0 at the top row).
        Vec4 uv{0.0f};
        /// Pen advance in pixels.
        float advance = 0.0f;
    };

    /// Bakes `ttf` (the whole font file) at `pixelHeight` (ascent to descent).
    /// Null (logged) when the data is not a usable font.
    static std::shared_ptr<Font> Bake(const std::vector<std::uint8_t>& ttf, float pixelHeight);

    /// The glyph of a code point; unknown code points give '?' (or null when even that is missing).
    const Glyph* Find(std::uint32_t codePoint) const;
    float PixelHeight() const { return pixelHeight_; }
    float Ascent() const { return ascent_; }
    /// Below the baseline: negative.
    float Descent() const { return descent_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    const TexturePtr& Atlas() const { return atlas_; }

    static constexpr std::uint32_t kFirstAscii = 32, kAsciiCount = 95;
    static constexpr std::uint32_t kFirstLatin1 = 160, kLatin1Count = 96;

private:
    float pixelHeight_ = 0.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    std::vector<Glyph> glyphs_;  // ASCII range, then the Latin-1 range
    TexturePtr atlas_;
};

/// Decodes UTF-8 to code points; bytes that are not valid UTF-8 are taken as Latin-1.
std::vector<std::uint32_t> DecodeText(const std::string& text);

}  // namespace engine
