#pragma once
// A driving level's route seen from above, for its button on the level
// selection screen: the main line, the branches of its junctions, the stations
// passed on the way and the end station, in ground metres (x, z), and painted
// into a small picture that fits the route into its frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Texture;
}

namespace game {

struct RoutePicture {
    /// Line 0 is the main line from its start; the others are branches.
    std::vector<std::vector<engine::Vec2>> lines;
    std::vector<engine::Vec2> stations;
    engine::Vec2 endStation{0.0f};

    /// The route of a level file's JSON text; nothing (with `error`) when the
    /// text is not a readable level.
    static std::optional<RoutePicture> FromLevelJson(const std::string& text, const std::string& source,
                                                 std::string* error = nullptr);

    /// The route painted into a `width` × `height` picture (transparent around
    /// the lines), turned so that it runs from the start at the bottom left to
    /// the end station at the top right, scaled to fit with a margin, never
    /// mirrored (a branch to the driver's right lies to the right of the line).
    std::shared_ptr<engine::Texture> Paint(int width, int height) const;
};

}  // namespace game
