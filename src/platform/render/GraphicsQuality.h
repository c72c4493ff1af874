#pragma once
// The renderer's quality levels and the player's graphics setting (no GL here:
// the settings screen and headless runs use them too).

#include <optional>
#include <string>

namespace engine {

class KeyValueStore;

/// How much the renderer draws: multisampling, lamps, blob shadows and the draw
/// distance grow from Low to High.
enum class GraphicsQuality { Low, Medium, High };

/// "low", "medium", "high".
const char* GraphicsQualityName(GraphicsQuality quality);
/// The quality of that name; false for any other text.
bool ParseGraphicsQuality(const std::string& text, GraphicsQuality& out);

/// The player's graphics setting, kept in the save store under "GraphicsSetting":
/// "auto" (never set, or anything unknown, reads as auto: the quality chooser
/// decides from how fast frames are drawn) or the name of a level the chooser
/// then keeps.
struct GraphicsSetting {
    static constexpr const char* kKey = "GraphicsSetting";
    static constexpr const char* kAuto = "auto";

    /// The fixed level, or nothing for auto.
    static std::optional<GraphicsQuality> Read(const KeyValueStore& store);
    static void Write(KeyValueStore& store, std::optional<GraphicsQuality> fixed);
};

}  // namespace engine
