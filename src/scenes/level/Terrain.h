#pragma once
// The height of a level's ground. On a level whose lines lie level it is one
// height everywhere; where a line climbs and falls the land goes with it: near
// every line (and every road or other train's route across it) it lies just
// below the rails, at the height of the nearest point, and further out it is
// smoothed out of that, so a line that climbs runs along a rising valley side
// and a crest becomes a hill. A valley that a bridge or viaduct spans is cut
// into it. Heights are kept on a grid of square cells and read between them.

#include <optional>
#include <vector>

#include "level/TrackPath.h"
#include "platform/core/Math.h"

namespace game {

class Terrain {
public:
    /// Metres between the grid's points: kCell, or more on a land so large that
    /// it would take more than kMostPoints points a side.
    static constexpr float kCell = 16.0f;
    static constexpr int kMostPoints = 321;
    /// Within this many metres of a line the ground keeps to the line's height.
    static constexpr float kHeld = 24.0f;

    /// A straight strip of ground held at its own height (a road, another
    /// train's route): from `from` to `to`, their heights those of the strip's ends.
    struct Strip {
        engine::Vec3 from{0.0f};
        engine::Vec3 to{0.0f};
        float halfWidth = 4.0f;
    };
    /// A band across the whole land (a valley) whose floor lies at `floor`: `halfLength`
    /// metres either side of `centre` along `heading` (radians), its banks `bank` wide.
    struct Cut {
        engine::Vec3 centre{0.0f};
        float heading = 0.0f;
        float halfLength = 0.0f;
        float bank = 10.0f;
        float floor = 0.0f;
    };

    /// Level land at `height` everywhere.
    static Terrain Level(float height);
    /// Land `below` metres under `lines` (the rails' tops) over the square of `size`
    /// metres round `centre`, holding `strips` at their heights, with `cut` cut into it.
    static Terrain Shaped(const std::vector<const TrackPath*>& lines, const std::vector<Strip>& strips,
                          const std::optional<Cut>& cut, const engine::Vec3& centre, float size, float below);

    /// Everywhere the same height.
    bool IsLevel() const { return heights_.empty(); }
    /// The ground's height at (x, z); outside the grid, its nearest edge's.
    float Height(float x, float z) const;
    /// `p` on the ground: its x and z, the ground's height. A level land leaves
    /// `p` as it is (its builders already put it at the ground's height).
    engine::Vec3 OnGround(const engine::Vec3& p) const;

    /// The grid, for the ground's mesh: `Columns()` × `Rows()` points from
    /// `Origin()` (x, z) every `Cell()` metres; Point(i, j) is column i, row j.
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    float Cell() const { return cell_; }
    engine::Vec2 Origin() const { return origin_; }
    engine::Vec3 Point(int i, int j) const;
    /// The points a side of the grid of a shaped land of `size` metres.
    static int PointsOnASide(float size);

private:
    float level_ = 0.0f;
    float cell_ = kCell;
    engine::Vec2 origin_{0.0f};
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> heights_;  ///< row by row
};

}  // namespace game
