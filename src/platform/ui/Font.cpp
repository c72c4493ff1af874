/*
 * Bakes a TrueType font with stb into one coverage atlas and a glyph table, looks glyphs up by
 * code point, and turns text bytes into the code points that lookup takes. Bake lays the table out
 * as two ranges, one behind the other, and Find's index arithmetic depends on that order. A font
 * is handed out only once packing has succeeded, so its table and atlas are filled together.
 */
#include "platform/ui/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"

namespace engine {

std::shared_ptr<Font> Font::Bake(const std::vector<std::uint8_t>& ttf, float pixelHeight) {
    if (ttf.empty() || pixelHeight <= 0.0f) return nullptr;
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    // The font info points into ttf instead of copying it, so the bytes must stay alive until
    // baking ends; the finished font needs them no more.
    if (offset < 0 || stbtt_InitFont(&info, ttf.data(), offset) == 0) {
        LogWarning("Font: not a TrueType font");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->pixelHeight_ = pixelHeight;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(gap) * scale;

    std::vector<stbtt_packedchar> chars(kAsciiCount + kLatin1Count);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstAscii);
    ranges[0].num_chars = static_cast<int>(kAsciiCount);
    ranges[0].chardata_for_range = chars.data();
    ranges[1].font_size = pixelHeight;
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kFirstLatin1);
    ranges[1].num_chars = static_cast<int>(kLatin1Count);
    // Both ranges write into one array, the second from index 95 on, so the packed data already
    // has the order of glyphs_.
    ranges[1].chardata_for_range = chars.data() + kAsciiCount;

    // Grow the atlas (square, then twice as wide, and so on) until every glyph
    // fits: the boxes are placed first, without pixels, and rendered once they fit.
    for (int height = 128; height <= 4096; height *= 2) {
        // The sizes run 128 x 128, 256 x 128, 256 x 256, 512 x 256 and so on to 4096 x 4096.
        for (const int width : {height, height * 2}) {
            if (width > 4096) break;
            std::vector<stbrp_rect> rects(chars.size());
            stbtt_pack_context pack;
            if (stbtt_PackBegin(&pack, nullptr, width, height, 0, 1, nullptr) == 0) break;
            const int count = stbtt_PackFontRangesGatherRects(&pack, &info, ranges, 2, rects.data());
            stbtt_PackFontRangesPackRects(&pack, rects.data(), count);
            stbtt_PackEnd(&pack);
            bool fits = true;
            for (int i = 0; i < count; ++i) fits = fits && rects[static_cast<size_t>(i)].was_packed != 0;
            if (!fits) continue;

            std::vector<std::uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
            // The rectangles outlive the first packing context, so a second one with the same size
            // and padding can render into the places already found.
            if (stbtt_PackBegin(&pack, alpha.data(), width, height, 0, 1, nullptr) == 0) break;
            stbtt_PackFontRangesRenderIntoRects(&pack, &info, ranges, 2, rects.data());
            stbtt_PackEnd(&pack);
            font->atlas_ = Texture::Coverage(width, height, std::move(alpha));
            font->glyphs_.resize(chars.size());
            for (size_t i = 0; i < chars.size(); ++i) {
                float x = 0.0f, y = 0.0f;
                stbtt_aligned_quad q;
                // The pen starts at zero for each glyph, which makes the quad relative to the
                // origin; the advance added to x is dropped and read from xadvance instead.
                stbtt_GetPackedQuad(chars.data(), width, height, static_cast<int>(i), &x, &y, &q, 0);
                Glyph& g = font->glyphs_[i];
                // stb counts y downwards from the baseline and the box upwards, so the edges
                // change sign and swap: -10 to 2 becomes -2 to 10.
                g.box = UiRect{Vec2(q.x0, -q.y1), Vec2(q.x1, -q.y0)};
                g.uv = Vec4(q.s0, q.t0, q.s1, q.t1);
                g.advance = chars[i].xadvance;
            }
            return font;
        }
    }
    LogWarning("Font: glyphs do not fit an atlas");
    return nullptr;
}

const Font::Glyph* Font::Find(std::uint32_t cp) const {
    if (glyphs_.empty()) return nullptr;
    if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return &glyphs_[cp - kFirstAscii];
    // The Latin-1 glyphs follow the 95 ASCII ones: code point 233 is at 95 + 233 - 160 = 168.
    if (cp >= kFirstLatin1 && cp < kFirstLatin1 + kLatin1Count) return &glyphs_[kAsciiCount + cp - kFirstLatin1];
    return &glyphs_['?' - kFirstAscii];
}

std::vector<std::uint32_t> DecodeText(const std::string& text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        std::uint32_t cp = c;
        // Lead bytes outside these three ranges, such as 0xC0 or a stray continuation byte, keep
        // extra at 0 and come out as Latin-1.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        }
        bool valid = extra > 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0u) != 0x80u) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3 and gives 3 * 64 +
                // 41 = 233.
                cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3Fu);
            }
        }
        if (valid) {
            out.push_back(cp);
            i += static_cast<size_t>(extra) + 1;
        } else {
            // Only the lead byte of a broken sequence is consumed, so decoding resumes at the very
            // next byte and no character after it is lost.
            out.push_back(c);  // plain ASCII or a Latin-1 byte
            ++i;
        }
    }
    return out;
}

}  // namespace engine
