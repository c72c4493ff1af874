#pragma once
// Meshes made by code: the primitive shapes of the low-poly world, extrusions of
// a 2D profile along a 3D path (rails, roads, platforms edges) and merges of
// several parts into one mesh (one draw call). All sizes in metres; shapes are
// centred on the origin unless said otherwise.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    /// Box of `size` (x, y, z), flat normals: 24 vertices, 12 triangles.
    static MeshPtr Box(const Vec3& size);

    /// Flat rectangle in the XZ plane facing +y, `width` along x and `depth` along z,
    /// split into a grid of segmentsX × segmentsZ cells. UVs span 0–1 (times `uvTiles`).
    static MeshPtr Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1, float uvTiles = 1.0f);

    /// Flat disc in the XZ plane facing +y: a polygon of `segments` sides (at
    /// least 3) around a circle of `radius`, its UVs those of the square around the
    /// circle (0–1 across it), so that a round shape cut from the UVs fits it.
    static MeshPtr Disc(float radius, int segments);

    /// Cylinder along y of `height` (from -height/2 to +height/2) with `segments`
    /// sides (at least 3). Smooth sides shade round; flat sides show facets.
    static MeshPtr Cylinder(float radius, float height, int segments, bool smoothSides = true, bool caps = true);

    /// A truncated cone along y: `bottomRadius` at -height/2, `topRadius` at +height/2
    /// (0 gives a pointed cone, as for fir trees).
    static MeshPtr Cone(float bottomRadius, float topRadius, float height, int segments, bool smoothSides = true,
                        bool caps = true);

    /// UV sphere with `segments` around (at least 3) and `rings` from pole to pole (at least 2).
    static MeshPtr Sphere(float radius, int segments, int rings, bool smooth = true);

    struct ExtrudeOptions {
        /// The profile is a loop (its last point joins its first): a closed tube.
        bool closedProfile = false;
        /// Closes a looped profile at both ends of the path (convex profiles only).
        bool capEnds = false;
        /// Averages the normals where profile edges meet (round profiles); hard edges otherwise.
        bool smooth = false;
        /// Widens the profile at bends so its sides stay parallel (mitre joints).
        bool mitre = true;
        /// The world direction the profile's +y follows.
        Vec3 up{0.0f, 1.0f, 0.0f};
    };

    /// Sweeps `profile` (x to the path's right, y up, metres) along `path` (at least
    /// two points). Each profile edge becomes a strip facing to the left of its
    /// direction of travel (a road profile from (-w, 0) to (w, 0) faces up); a
    /// closed profile may wind either way and always faces outwards.
    /// UVs: u = length along the profile, v = distance along the path (metres).
    static MeshPtr Extrude(const std::vector<Vec2>& profile, const std::vector<Vec3>& path,
                           const ExtrudeOptions& options);
    static MeshPtr Extrude(const std::vector<Vec2>& profile, const std::vector<Vec3>& path) {
        return Extrude(profile, path, ExtrudeOptions{});
    }

    /// Varies the brightness of each triangle by up to ±`amount` (0–1), the same
    /// way for the same `seed`: the patchy look of low-poly grass, ballast or
    /// rock. Meant for flat-shaded meshes (every triangle its own vertices).
    static void Speckle(Mesh& mesh, float amount, std::uint32_t seed = 1);

    struct Part {
        MeshPtr mesh;
        Mat4 transform{1.0f};  ///< placed into the merged mesh's space
        Vec4 colour{1.0f};     ///< multiplied into the part's vertex colours
    };
    /// One mesh made of all parts (null meshes are skipped).
    static MeshPtr Merge(const std::vector<Part>& parts);
};

}  // namespace engine
