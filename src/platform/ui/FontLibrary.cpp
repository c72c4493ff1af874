/*
 * Reads a style's font file on its first request and keeps one baked font per style and height,
 * with the heights taken from a fixed ladder.
 */
#include "platform/ui/FontLibrary.h"

#include <string>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// Must stay ascending, as the first entry that is large enough wins: 18 gives 20, and anything
// above 128 gives 128. Whole numbers keep the int keys of baked_ distinct.
constexpr float kBakedHeights[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
}

FontLibrary::FontLibrary() {
    regular_.path = kRegularPath;
    bold_.path = kBoldPath;
}

void FontLibrary::SetFontPath(FontStyle style, std::string path) {
    Face& face = FaceOf(style);
    face = Face{};
    face.path = std::move(path);
    // The map is the owner of the baked fonts, so pointers that Get returned for this style end
    // here.
    std::erase_if(baked_, [style](const auto& entry) { return entry.first.first == static_cast<int>(style); });
    ++generation_;
}

float FontLibrary::BakedHeightFor(float px) {
    for (float h : kBakedHeights) {
        if (h >= px) return h;
    }
    return kBakedHeights[std::size(kBakedHeights) - 1];
}

const Font* FontLibrary::Get(FontStyle style, float screenPixelHeight) {
    Face& face = FaceOf(style);
    if (face.failed) return nullptr;
    if (!face.loaded) {
        std::string bytes;
        if (ReadFileCapped(face.path, FileCaps::kFont, bytes)) face.data.assign(bytes.begin(), bytes.end());
        face.loaded = true;
        if (face.data.empty()) {
            face.failed = true;
            LogWarning("FontLibrary: cannot read font " + face.path + "; text will not be drawn");
            return nullptr;
        }
    }
    const float height = BakedHeightFor(screenPixelHeight);
    const auto key = std::make_pair(static_cast<int>(style), static_cast<int>(height));
    auto it = baked_.find(key);
    // A null from Bake is stored as well, so unusable data is tried once per height and not at
    // every request.
    if (it == baked_.end()) it = baked_.emplace(key, Font::Bake(face.data, height)).first;
    return it->second.get();
}

}  // namespace engine
