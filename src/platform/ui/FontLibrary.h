#pragma once
// The fonts of the UI (DejaVu Sans, regular and bold), baked on first use at a
// few pixel heights; text is drawn from the nearest baked height at or above
// its size on screen, so it stays sharp on large screens.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Font.h"

namespace engine {

class FontLibrary {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontLibrary();

    /// Uses another font file for a style (fonts already baked for it are dropped).
    void SetFontPath(FontStyle style, std::string path);
    /// The font for text `screenPixelHeight` pixels high; null (logged once) when
    /// the font file cannot be read.
    const Font* Get(FontStyle style, float screenPixelHeight);
    /// The baked height used for a requested one.
    static float BakedHeightFor(float screenPixelHeight);
    /// Changes whenever fonts are dropped (SetFontPath): text laid out before then is out of date.
    std::uint64_t Generation() const { return generation_; }

private:
    struct Face {
        std::string path;
        std::vector<std::uint8_t> data;
        bool loaded = false;
        bool failed = false;
    };
    Face& FaceOf(FontStyle style) { return style == FontStyle::Bold ? bold_ : regular_; }

    Face regular_;
    Face bold_;
    std::map<std::pair<int, int>, std::shared_ptr<Font>> baked_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
