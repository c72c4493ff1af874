/*
 * Generates triangle meshes in code: boxes, planes, discs, cones, spheres and profiles swept along
 * a path, and can also merge transformed meshes or vary the colours of an existing one. Shapes
 * append vertices and indices to a fresh mesh through the small helpers below, with indices
 * counted from the vertex count noted before each section. Finish() runs after the geometry is in
 * place so that the bounds and version match it. The order of the indices decides which side is
 * the front, so it has to agree with the normals written beside it.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The index the next vertex will get; read it before adding a section's vertices to use it as
// their base.
std::uint32_t Index(const Mesh& m) { return static_cast<std::uint32_t>(m.positions.size()); }

void AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colours.emplace_back(1.0f);
}

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

/// Quad a-b-c-d (counter-clockwise seen from its front) as two triangles.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

MeshPtr Done(std::shared_ptr<Mesh> m) {
    m->Finish();
    return m;
}

// Lengths near zero return the fallback, so coincident points or parallel vectors don't produce
// NaNs.
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

}  // namespace

MeshPtr MeshBuilder::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    // Without abs, a negative size would move a face to the side opposite its normal.
    const Vec3 h = glm::abs(size) * 0.5f;
    struct Face {
        Vec3 n, u, v;  // cross(u, v) == n
    };
    // The corners below run -u-v, +u-v, +u+v, -u+v, which is counter-clockwise only while cross(u,
    // v) equals n; keep that when editing a row.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Products are per component: size (2, 4, 6) gives h = (1, 2, 3), so the +x face has c =
        // (1, 0, 0), u = (0, 0, -3), v = (0, 2, 0) and its first corner at (1, -2, 3).
        const Vec3 c = f.n * h;
        const Vec3 u = f.u * h;
        const Vec3 v = f.v * h;
        const std::uint32_t base = Index(*m);
        AddVertex(*m, c - u - v, f.n, {0, 1});
        AddVertex(*m, c + u - v, f.n, {1, 1});
        AddVertex(*m, c + u + v, f.n, {1, 0});
        AddVertex(*m, c - u + v, f.n, {0, 0});
        AddQuad(*m, base, base + 1, base + 2, base + 3);
    }
    return Done(m);
}

MeshPtr MeshBuilder::Plane(float width, float depth, int segmentsX, int segmentsZ, float uvTiles) {
    auto m = std::make_shared<Mesh>();
    const int sx = std::max(1, segmentsX);
    const int sz = std::max(1, segmentsZ);
    for (int j = 0; j <= sz; ++j) {
        for (int i = 0; i <= sx; ++i) {
            const float fx = static_cast<float>(i) / static_cast<float>(sx);
            const float fz = static_cast<float>(j) / static_cast<float>(sz);
            AddVertex(*m, {(fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth}, {0, 1, 0}, Vec2(fx, fz) * uvTiles);
        }
    }
    // Vertices were added row by row with sx + 1 in each row: with sx = 2, at(1, 1) is 4.
    const auto at = [sx](int i, int j) { return static_cast<std::uint32_t>(j * (sx + 1) + i); };
    for (int j = 0; j < sz; ++j) {
        // Steps along +z before +x, because z cross x is +y and the plane must face up.
        for (int i = 0; i < sx; ++i) AddQuad(*m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }
    return Done(m);
}

MeshPtr MeshBuilder::Disc(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    const int n = std::max(3, segments);
    const float rim = radius / std::cos(kPi / static_cast<float>(n));  // the circle touches each side
    // The circle of the given radius maps to uv 0–1, and the polygon's corners reach beyond it:
    // with 4 segments rim is about 1.414 times the radius, so the first corner has u of about
    // 1.207.
    const auto uvOf = [radius](float x, float z) { return Vec2(0.5f + 0.5f * x / radius, 0.5f + 0.5f * z / radius); };
    AddVertex(*m, Vec3(0.0f), {0, 1, 0}, Vec2(0.5f));
    for (int k = 0; k < n; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
        const float x = rim * std::cos(a), z = rim * std::sin(a);
        AddVertex(*m, {x, 0.0f, z}, {0, 1, 0}, uvOf(x, z));
    }
    for (int k = 0; k < n; ++k) {
        // Angles grow from +x towards +z, so the next rim vertex goes before the current one to
        // face up. The modulo joins the last triangle to the first rim vertex.
        AddTriangle(*m, 0, static_cast<std::uint32_t>(1 + (k + 1) % n), static_cast<std::uint32_t>(1 + k));
    }
    return Done(m);
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments, bool smoothSides, bool caps) {
    return Cone(radius, radius, height, segments, smoothSides, caps);
}

MeshPtr MeshBuilder::Cone(float bottomRadius, float topRadius, float height, int segments, bool smoothSides,
                          bool caps) {
    auto m = std::make_shared<Mesh>();
    const int n = std::max(3, segments);
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    // Upward tilt of the side normals. Bottom radius 2, top radius 0 and height 4 give 0.5: the
    // normal (1, 0.5) is perpendicular to the side's direction (-2, 4). Equal radii give 0, a
    // cylinder's level normals.
    const float slope = height != 0.0f ? (bottomRadius - topRadius) / height : 0.0f;
    const auto ring = [](float r, float angle, float y) { return Vec3(r * std::cos(angle), y, r * std::sin(angle)); };
    const auto sideNormal = [slope](float angle) {
        return glm::normalize(Vec3(std::cos(angle), slope, std::sin(angle)));
    };
    const float step = 2.0f * kPi / static_cast<float>(n);
    if (smoothSides) {
        const std::uint32_t base = Index(*m);
        // One column more than there are segments: the last repeats the first's position with u =
        // 1, so the texture doesn't run backwards across the seam.
        for (int i = 0; i <= n; ++i) {
            const float a = step * static_cast<float>(i);
            const float u = static_cast<float>(i) / static_cast<float>(n);
            AddVertex(*m, ring(bottomRadius, a, y0), sideNormal(a), {u, 1});
            AddVertex(*m, ring(topRadius, a, y1), sideNormal(a), {u, 0});
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t b0 = base + 2 * i;
            AddQuad(*m, b0, b0 + 1, b0 + 3, b0 + 2);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const float a0 = step * static_cast<float>(i);
            const float a1 = a0 + step;
            // The four corners share the normal at the middle of the side, so each side shades as
            // a flat facet.
            const Vec3 nrm = sideNormal(a0 + step * 0.5f);
            const float u0 = static_cast<float>(i) / static_cast<float>(n);
            const float u1 = static_cast<float>(i + 1) / static_cast<float>(n);
            const std::uint32_t base = Index(*m);
            AddVertex(*m, ring(bottomRadius, a0, y0), nrm, {u0, 1});
            AddVertex(*m, ring(topRadius, a0, y1), nrm, {u0, 0});
            AddVertex(*m, ring(topRadius, a1, y1), nrm, {u1, 0});
            AddVertex(*m, ring(bottomRadius, a1, y0), nrm, {u1, 1});
            AddQuad(*m, base, base + 1, base + 2, base + 3);
        }
    }
    const auto cap = [&](float r, float y, const Vec3& nrm, bool top) {
        // A cone that ends in a point has nothing to cap there.
        if (r <= 0.0f) return;
        const std::uint32_t centre = Index(*m);
        AddVertex(*m, {0, y, 0}, nrm, {0.5f, 0.5f});
        for (int i = 0; i <= n; ++i) {
            const float a = step * static_cast<float>(i);
            AddVertex(*m, ring(r, a, y), nrm, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p0 = centre + 1 + i;
            // The bottom cap is seen from below, so its winding is the reverse of the top's.
            if (top) {
                AddTriangle(*m, centre, p0 + 1, p0);
            } else {
                AddTriangle(*m, centre, p0, p0 + 1);
            }
        }
    };
    if (caps) {
        cap(topRadius, y1, {0, 1, 0}, true);
        cap(bottomRadius, y0, {0, -1, 0}, false);
    }
    return Done(m);
}

MeshPtr MeshBuilder::Sphere(float radius, int segments, int rings, bool smooth) {
    auto m = std::make_shared<Mesh>();
    const int ns = std::max(3, segments);
    const int nr = std::max(2, rings);
    // Rows run from the +y pole down to the -y pole. Each has ns + 1 vertices, the last repeating
    // the first's position with u = 1.
    for (int i = 0; i <= nr; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(nr);
        for (int j = 0; j <= ns; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(ns);
            const Vec3 dir(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            AddVertex(*m, dir * radius, dir,
                      {static_cast<float>(j) / static_cast<float>(ns), static_cast<float>(i) / static_cast<float>(nr)});
        }
    }
    const auto at = [ns](int i, int j) { return static_cast<std::uint32_t>(i * (ns + 1) + j); };
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < ns; ++j) {
            const std::uint32_t a = at(i, j);
            const std::uint32_t b = at(i + 1, j);
            const std::uint32_t c = at(i + 1, j + 1);
            const std::uint32_t d = at(i, j + 1);
            // In the top row a and d are the same point, in the bottom row b and c are, so one
            // triangle of the quad is left out there. With 3 segments and 2 rings, 6 triangles
            // remain of 12.
            if (i != nr - 1) AddTriangle(*m, a, c, b);  // degenerate at the bottom pole
            if (i != 0) AddTriangle(*m, a, d, c);       // degenerate at the top pole
        }
    }
    m->Finish();
    if (!smooth) m->MakeFlatShaded();
    return m;
}

MeshPtr MeshBuilder::Extrude(const std::vector<Vec2>& profileIn, const std::vector<Vec3>& path,
                             const ExtrudeOptions& options) {
    auto m = std::make_shared<Mesh>();
    const bool closed = options.closedProfile && profileIn.size() >= 3;
    // Too few points give an empty but finished mesh, not null.
    if (profileIn.size() < 2 || path.size() < 2) return Done(m);

    std::vector<Vec2> profile = profileIn;
    if (closed) {
        // Make the loop run clockwise (x right, y up) so that its faces look outwards.
        float area2 = 0.0f;
        for (size_t i = 0; i < profile.size(); ++i) {
            const Vec2& a = profile[i];
            const Vec2& b = profile[(i + 1) % profile.size()];
            // Shoelace sum, twice the signed area and positive for a counter-clockwise loop: the
            // square (0,0), (1,0), (1,1), (0,1) gives 2 and is reversed.
            area2 += a.x * b.y - b.x * a.y;
        }
        if (area2 > 0.0f) std::reverse(profile.begin(), profile.end());
    }

    // Frames along the path: tangent, right, up and the mitre widening.
    const size_t n = path.size();
    std::vector<Vec3> tangent(n), right(n), up(n);
    std::vector<float> widen(n, 1.0f), distance(n, 0.0f);
    Vec3 lastRight(1, 0, 0);
    for (size_t k = 0; k < n; ++k) {
        const Vec3 in = k > 0 ? SafeNormalize(path[k] - path[k - 1], Vec3(0, 0, 1)) : Vec3(0.0f);
        const Vec3 out = k + 1 < n ? SafeNormalize(path[k + 1] - path[k], Vec3(0, 0, 1)) : Vec3(0.0f);
        // Inner points take the direction halfway between the two segments. At the ends one of
        // them is zero, so the other decides; a full reversal cancels out and falls back to the
        // incoming direction.
        tangent[k] = SafeNormalize(in + out, k > 0 ? in : out);
        // The dot product is the cosine of half the turn, so a 90 degree bend widens by about
        // 1.414 to keep the strip's width through the corner. The floor of 0.25 limits the
        // widening to 4 times.
        if (options.mitre && k > 0 && k + 1 < n) widen[k] = 1.0f / std::max(0.25f, glm::dot(tangent[k], out));
        // Where the path runs parallel to options.up the cross product vanishes, and the previous
        // point's right is kept.
        right[k] = SafeNormalize(glm::cross(options.up, tangent[k]), lastRight);
        lastRight = right[k];
        up[k] = glm::cross(tangent[k], right[k]);
        if (k > 0) distance[k] = distance[k - 1] + glm::length(path[k] - path[k - 1]);
    }
    const auto place = [&](size_t k, const Vec2& p) { return path[k] + right[k] * (p.x * widen[k]) + up[k] * p.y; };

    // Face normals of the profile edges (2D, to the left of travel) and, when smooth,
    // per profile point.
    const size_t pointCount = profile.size();
    const size_t edgeCount = closed ? pointCount : pointCount - 1;
    std::vector<Vec2> edgeNormal(edgeCount);
    // One entry more than there are points, because a closed profile's last edge ends at the full
    // perimeter and not back at 0.
    std::vector<float> along(pointCount + 1, 0.0f);
    for (size_t e = 0; e < edgeCount; ++e) {
        const Vec2 d = profile[(e + 1) % pointCount] - profile[e];
        const float len = glm::length(d);
        edgeNormal[e] = len > 1e-9f ? Vec2(-d.y, d.x) / len : Vec2(0, 1);
        along[e + 1] = along[e] + len;
    }
    std::vector<Vec2> pointNormal(pointCount);
    for (size_t p = 0; p < pointCount; ++p) {
        Vec2 sum(0.0f);
        // Adds the edge before the point, then the one after it. A closed loop wraps round at its
        // first point; the end points of an open profile have just one edge.
        if (closed || p > 0) sum += edgeNormal[(p + edgeCount - 1) % edgeCount];
        if (closed || p < edgeCount) sum += edgeNormal[p % edgeCount];
        const float len = glm::length(sum);
        pointNormal[p] = len > 1e-9f ? sum / len : Vec2(0, 1);
    }

    for (size_t e = 0; e < edgeCount; ++e) {
        const size_t pa = e;
        const size_t pb = (e + 1) % pointCount;
        const Vec2 na = options.smooth ? pointNormal[pa] : edgeNormal[e];
        const Vec2 nb = options.smooth ? pointNormal[pb] : edgeNormal[e];
        // Every edge gets its own vertices, even when smooth: neighbouring edges may need
        // different normals, and a closed profile's first point needs two u values.
        const std::uint32_t base = Index(*m);
        for (size_t k = 0; k < n; ++k) {
            AddVertex(*m, place(k, profile[pa]), glm::normalize(right[k] * na.x + up[k] * na.y), {along[e], distance[k]});
            AddVertex(*m, place(k, profile[pb]), glm::normalize(right[k] * nb.x + up[k] * nb.y),
                      {along[e + 1], distance[k]});
        }
        for (size_t k = 0; k + 1 < n; ++k) {
            const std::uint32_t a0 = base + static_cast<std::uint32_t>(2 * k);
            AddQuad(*m, a0, a0 + 2, a0 + 3, a0 + 1);
        }
    }

    if (closed && options.capEnds) {
        const auto cap = [&](size_t k, bool atStart) {
            const Vec3 nrm = atStart ? -tangent[k] : tangent[k];
            const std::uint32_t base = Index(*m);
            for (const Vec2& p : profile) AddVertex(*m, place(k, p), nrm, p);
            // A fan from the first profile point, which fits profiles where that point sees all
            // the others, as in any convex shape. The loop is clockwise here, so the profile's own
            // order faces back along the path and the end cap reverses it.
            for (size_t i = 1; i + 1 < pointCount; ++i) {
                const auto b = static_cast<std::uint32_t>(i);
                if (atStart) {
                    AddTriangle(*m, base, base + b, base + b + 1);
                } else {
                    AddTriangle(*m, base, base + b + 1, base + b);
                }
            }
        };
        cap(0, true);
        cap(n - 1, false);
    }
    return Done(m);
}

void MeshBuilder::Speckle(Mesh& mesh, float amount, std::uint32_t seed) {
    mesh.colours.resize(mesh.positions.size(), Vec4(1.0f));
    // The added 1 gives seed 0 a usable state, since xorshift never leaves zero.
    std::uint32_t state = seed * 2654435761u + 1u;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // xorshift: cheap and the same on every platform.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float unit = static_cast<float>(state & 0xFFFFu) / 65535.0f;
        // An amount of 0.2 gives factors from 0.8 to 1.2.
        const float factor = 1.0f + amount * (unit * 2.0f - 1.0f);
        // One factor per triangle. A vertex shared by several triangles is multiplied once for
        // each, so evenly toned facets need a mesh whose triangles don't share vertices.
        for (size_t k = 0; k < 3; ++k) {
            Vec4& c = mesh.colours[mesh.indices[t + k]];
            c = Vec4(glm::clamp(Vec3(c) * factor, Vec3(0.0f), Vec3(1.0f)), c.a);
        }
    }
    mesh.Finish();
}

MeshPtr MeshBuilder::Merge(const std::vector<Part>& parts) {
    auto m = std::make_shared<Mesh>();
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        // A source whose arrays were released adds no geometry, so merge parts before that
        // happens.
        const Mesh& src = *part.mesh;
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        // Shifts the part's indices past the vertices already merged: after a 24-vertex box, the
        // next part's index 0 becomes 24.
        const std::uint32_t base = Index(*m);
        for (size_t i = 0; i < src.positions.size(); ++i) {
            m->positions.emplace_back(part.transform * Vec4(src.positions[i], 1.0f));
            const Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3(0, 1, 0);
            m->normals.push_back(SafeNormalize(normalMatrix * n, Vec3(0, 1, 0)));
            m->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0.0f));
            m->colours.push_back((i < src.colours.size() ? src.colours[i] : Vec4(1.0f)) * part.colour);
        }
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            // A mirroring transform such as scale (-1, 1, 1) turns the winding round; swapping two
            // indices makes the triangles face outwards again.
            if (mirrored) {
                AddTriangle(*m, base + src.indices[t], base + src.indices[t + 2], base + src.indices[t + 1]);
            } else {
                AddTriangle(*m, base + src.indices[t], base + src.indices[t + 1], base + src.indices[t + 2]);
            }
        }
    }
    return Done(m);
}

}  // namespace engine
