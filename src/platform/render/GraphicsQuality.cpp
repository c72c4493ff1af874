/*
 * Converts quality levels to the names they are stored under and back, and keeps the player's
 * choice in the key-value store as one of those names or "auto".
 */
#include "platform/render/GraphicsQuality.h"

#include "platform/store/KeyValueStore.h"

namespace engine {

const char* GraphicsQualityName(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low: return "low";
        case GraphicsQuality::Medium: return "medium";
        case GraphicsQuality::High: break;
    }
    return "high";
}

bool ParseGraphicsQuality(const std::string& text, GraphicsQuality& out) {
    // Compares against GraphicsQualityName itself, so the two directions agree; a new level must
    // join this list too, or its name won't parse.
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        if (text == GraphicsQualityName(q)) {
            out = q;
            return true;
        }
    }
    return false;
}

std::optional<GraphicsQuality> GraphicsSetting::Read(const KeyValueStore& store) {
    GraphicsQuality fixed = GraphicsQuality::Low;
    if (store.HasKey(kKey) && ParseGraphicsQuality(store.GetString(kKey), fixed)) return fixed;
    return std::nullopt;
}

void GraphicsSetting::Write(KeyValueStore& store, std::optional<GraphicsQuality> fixed) {
    const std::string value = fixed ? GraphicsQualityName(*fixed) : kAuto;
    // Writes only when the stored text differs, so saving an unchanged setting doesn't touch the
    // store.
    if (!store.HasKey(kKey) || store.GetString(kKey) != value) store.SetString(kKey, value);
}

}  // namespace engine
