#pragma once
// Triangle geometry in memory: positions, normals, texture coordinates and
// vertex colours, with 32-bit indices. Built by code (MeshBuilder) and shared by
// pointer between renderers; the renderer uploads it on first use and again
// whenever its version changes. A renderer told to free what it has uploaded
// (the game's window) empties the arrays once they are on the GPU; the bounds
// stay. Front faces wind counter-clockwise when seen
// from outside (their normal is cross(b - a, c - a)).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

class Mesh {
public:
    Mesh();

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    ///< one per position (unit length)
    std::vector<Vec2> uvs;        ///< one per position; v = 0 at the texture's top row
    std::vector<Vec4> colours;    ///< one per position, multiplied with the material (0–1)
    std::vector<std::uint32_t> indices;  ///< three per triangle

    size_t VertexCount() const { return positions.size(); }
    /// Also the count before the arrays were released.
    size_t TriangleCount() const { return Released() ? releasedTriangles_ : indices.size() / 3; }

    /// Fills missing normals, uvs and colours (smooth normals, zero uvs, white) so
    /// every attribute has one entry per position, and recomputes the bounds.
    /// Call after editing the arrays; bumps the version.
    void Finish();
    /// Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    /// Gives every triangle its own three vertices with the face normal (the faceted low-poly look).
    void MakeFlatShaded();
    /// Sets every vertex colour.
    void SetColour(const Vec4& colour);

    /// Frees the arrays (the GPU holds the only copy from then on); the bounds,
    /// version and triangle count stay. Filling the arrays and Finish() make it
    /// an ordinary mesh again.
    void ReleaseArrays();
    /// True once ReleaseArrays() ran and until the next Finish().
    bool Released() const { return releasedTriangles_ > 0; }

    /// Axis-aligned bounds of the positions as of the last Finish().
    const Bounds& GetBounds() const { return bounds_; }
    /// True when the arrays are consistent (equal lengths, indices in range, whole triangles).
    bool IsValid() const;

    /// Unique for the life of the process; the renderer's cache key.
    std::uint64_t Id() const { return id_; }
    /// Changes whenever Finish() (or another editing call) ran.
    std::uint64_t Version() const { return version_; }

private:
    void RecomputeBounds();
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    size_t releasedTriangles_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
