#pragma once
// What a driving level may build, and what its data would make it build. The
// level reader bounds each number of a level file; this bounds what the
// builders make of them all together (meshes, copies, objects, track), so that
// the largest level a file can describe still loads in bounded memory and time,
// and what it costs a frame to run (the other trains' routes keep apart).
//
// The costs are worked out from the data alone, before anything is built: an
// upper bound of what the builders of LevelScene make, section by section of
// the level file. The tests build levels of every kind and hold the built scene
// to it, so a builder that makes more than its section says is caught.

#include <string>
#include <vector>

#include "level/LevelData.h"
#include "scenes/kit/LevelFile.h"

namespace game {

/// What building a level makes (upper bounds).
struct LevelCost {
    double vertices = 0.0;     ///< of the meshes its renderers draw
    double instances = 0.0;    ///< copies drawn by instanced renderers (sleepers, trees...)
    double objects = 0.0;      ///< scene objects
    double trackMetres = 0.0;  ///< track laid: the main line, its lead-in, the branches, the other trains' routes

    /// One section of the level file and what it adds.
    struct Part {
        std::string section;  ///< the level file's field ("scenery.buildings")
        double vertices = 0.0;
        double instances = 0.0;
        double objects = 0.0;
    };
    std::vector<Part> parts;
};

/// The most a level may build: about what the largest level the reader takes
/// makes (a 30 km line with every list full), well beyond any level shipped.
struct LevelBudget {
    static constexpr double kVertices = 2'500'000;  ///< about 150 MB of meshes
    static constexpr double kInstances = 200'000;
    static constexpr double kObjects = 40'000;
    static constexpr double kTrackMetres = 110'000;
    /// How close the routes of two other trains may come, metres: their cars never touch.
    static constexpr float kRouteClearance = 8.0f;
};

/// Upper bounds of what BuildLevelScene makes of `level`, with the locomotive
/// that makes the most.
LevelCost EstimateLevelCost(const LevelData& level);

/// Why `level` may not be built ("<field>: <reason>"), or "" when it may: what it
/// would build is over the budget, or two other trains' routes come closer than
/// kRouteClearance.
std::string OverBudget(const LevelData& level);

/// Reads a level file as the level scene does: ParseLevelData, then OverBudget
/// (which fails the read as "<source>: <reason>").
LevelParseResult ReadLevelWithinBudget(const std::string& text, const std::string& source);

}  // namespace game
