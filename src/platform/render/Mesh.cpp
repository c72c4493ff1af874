/*
 * Brings a mesh's arrays into a state that can be uploaded, and frees them afterwards. After the
 * arrays are edited, Finish() must run: it fills in missing normals, uvs and colours, renews the
 * bounds and raises the version by which GlResourceCache notices a change. IsValid() checks that
 * the arrays agree, and ReleaseArrays() drops them but leaves bounds and version as they are.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

void Mesh::Finish() {
    const size_t n = positions.size();
    // Only a differing count triggers this: after moving vertices, call RecalculateNormals() as
    // well or the old normals stay.
    if (normals.size() != n) RecalculateNormals();
    uvs.resize(n, Vec2(0.0f));
    colours.resize(n, Vec4(1.0f));
    RecomputeBounds();
    releasedTriangles_ = 0;
    ++version_;
}

void Mesh::ReleaseArrays() {
    if (indices.size() < 3) return;
    releasedTriangles_ = indices.size() / 3;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Vec3>().swap(positions);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uvs);
    std::vector<Vec4>().swap(colours);
    std::vector<std::uint32_t>().swap(indices);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t];
        const std::uint32_t b = indices[t + 1];
        const std::uint32_t c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised cross product: weighted by twice the triangle's area.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices without a triangle, or whose normals cancel out, have no direction and get +y
        // instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    }
    ++version_;
}

// Gives each triangle its own three vertices, so neighbours no longer share a normal: a quad of 4
// vertices and 6 indices ends with 6 of each.
void Mesh::MakeFlatShaded() {
    // Fills uvs and colours, which the loop below reads for each corner.
    Finish();
    std::vector<Vec3> p;
    std::vector<Vec3> nrm;
    std::vector<Vec2> uv;
    std::vector<Vec4> col;
    std::vector<std::uint32_t> idx;
    p.reserve(indices.size());
    nrm.reserve(indices.size());
    uv.reserve(indices.size());
    col.reserve(indices.size());
    idx.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t tri[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const Vec3 n = glm::cross(positions[tri[1]] - positions[tri[0]], positions[tri[2]] - positions[tri[0]]);
        const float len = glm::length(n);
        const Vec3 unit = len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
        for (std::uint32_t v : tri) {
            idx.push_back(static_cast<std::uint32_t>(p.size()));
            p.push_back(positions[v]);
            nrm.push_back(unit);
            uv.push_back(uvs[v]);
            col.push_back(colours[v]);
        }
    }
    positions = std::move(p);
    normals = std::move(nrm);
    uvs = std::move(uv);
    colours = std::move(col);
    indices = std::move(idx);
    // The normal count matches now, so the flat normals are kept.
    Finish();
}

void Mesh::SetColour(const Vec4& colour) {
    colours.assign(positions.size(), colour);
    ++version_;
}

bool Mesh::IsValid() const {
    const size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n || colours.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices) {
        if (i >= n) return false;
    }
    return true;
}

void Mesh::RecomputeBounds() {
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    bounds_.min = bounds_.max = positions[0];
    for (const Vec3& p : positions) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

}  // namespace engine
