/*
 * Turns a level's data and its track path into scenery: land, valley, structures, horizon, town
 * and lamps, along with the sky and tree settings for its theme and time of day. ValleyOf is the
 * common source for the dip under a bridge or viaduct, and the land, piers, horizon, town and
 * lamps take their positions from it, so they agree on where the valley lies. Most builders
 * collect coloured parts in a list and merge them into few meshes. The random ones seed their own
 * generator from the level, and BuildTown also records its houses in the caller's footprints.
 */
#include "scenes/level/LevelLooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/TrackLooks.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using Theme = LookData::Theme;
using Time = LookData::Time;

namespace {

using kit::AddMesh;
using kit::At;
using kit::kGroundY;

/// Metres below the ground of a viaduct's valley floor and of a bridge's water.
constexpr float kViaductDepth = 11.0f;
constexpr float kBridgeDepth = 8.0f;
/// Half the width of a tunnel's bore and the height of its roof, metres: room for the
/// chase camera above and behind the train.
constexpr float kBoreHalfWidth = 4.4f;
constexpr float kBoreHeight = 9.5f;

MeshBuilder::ExtrudeOptions Solid() { return kit::SolidExtrusion(); }

/// A slab beside the line: from `x0` to `x1` metres right of it, `y0` to `y1` up.
std::vector<Vec2> Slab(float x0, float x1, float y0, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Scales the colour but not its alpha. The clamp matters for factors above 1, such as the 1.1 of
// the outermost portal rocks, which could push a bright channel past 1.
Vec4 Shade(const Vec4& c, float f) { return Vec4(glm::clamp(Vec3(c) * f, Vec3(0.0f), Vec3(1.0f)), c.a); }

// A stretch of the line, as distances along the path in metres. AddPiers divides by its length and
// expects `to` to lie beyond `from`.
struct Span {
    float from;
    float to;
};

/// A lamp post at `base` with a glowing bulb and a point light of `range` metres.
void AddLamp(engine::Scene& scene, GameObject* parent, const Vec3& base, float height, float range,
             const engine::MaterialPtr& bulb) {
    GameObject* post = AddMesh(scene, "LampPost", parent, MeshBuilder::Cylinder(0.09f, height, 8),
                               Vec4(0.24f, 0.26f, 0.30f, 1.0f));
    // The cylinder is centred on its own origin, so it is lifted by half its height to stand on
    // `base`.
    post->GetTransform().SetPosition(base + Vec3(0, 0.5f * height, 0));
    GameObject* lamp = scene.CreateObject("Lamp", parent);
    lamp->GetTransform().SetPosition(base + Vec3(0, height + 0.15f, 0));
    lamp->AddComponent<engine::MeshRenderer>(MeshBuilder::Sphere(0.28f, 10, 6), bulb);
    auto* light = lamp->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(Vec3(1.0f, 0.82f, 0.55f));
    light->SetIntensity(1.3f);
    light->SetRange(range);
    // The same height over `base` as the bulb's position above; change the two together.
    light->SetGroundDrop(height + 0.15f);
}

// Sweeps flat cross-sections along the line between the tunnel's ends: first the bore, then the
// hill round it, then the portals that hide the raw ends. The line's points are taken at ground
// height, so heights in these sections count from the ground and not from the rails. `index`
// starts at 1 and serves both the object's name and the speckle's seed.
void BuildTunnel(engine::Scene& scene, GameObject* parent, const LevelData& level, const TrackPath& path,
                 const StructureData& s, int index) {
    GameObject* tunnel = scene.CreateObject("Tunnel" + std::to_string(index), parent);
    const std::vector<Vec3> line = kit::LinePoints(path, s.from, s.to, 4.0f, kGroundY);
    const bool snow = level.look.theme == Theme::Snow;
    const bool desert = level.look.theme == Theme::Desert;
    const Vec4 rock = desert ? Vec4(0.72f, 0.50f, 0.34f, 1.0f) : Vec4(0.50f, 0.50f, 0.52f, 1.0f);
    const Vec4 top = snow ? Vec4(0.95f, 0.97f, 1.0f, 1.0f) : Shade(level.groundColour, 0.85f);
    const Vec4 bore(0.36f, 0.35f, 0.34f, 1.0f);
    const float w = kBoreHalfWidth, h = kBoreHeight;
    // The bore: walls and roof.
    AddMesh(scene, "TunnelWalls", tunnel,
            MeshBuilder::Merge({{MeshBuilder::Extrude(Slab(-w - 0.6f, -w, 0.0f, h), line, Solid()), engine::Mat4(1.0f), bore},
                                {MeshBuilder::Extrude(Slab(w, w + 0.6f, 0.0f, h), line, Solid()), engine::Mat4(1.0f), bore},
                                {MeshBuilder::Extrude(Slab(-w - 0.6f, w + 0.6f, h, h + 0.8f), line, Solid()),
                                 engine::Mat4(1.0f), Shade(bore, 0.8f)},
                                {MeshBuilder::Extrude(Slab(-w, w, 0.0f, 0.04f), line, Solid()), engine::Mat4(1.0f),
                                 Vec4(0.42f, 0.40f, 0.38f, 1.0f)}}),
            Vec4(1.0f));
    // The hill over it: two flanks and a crest, which leave the bore open at both portals.
    const float ridge = 26.0f, flank = 55.0f;
    // Corners run anticlockwise, as in Slab. The inner edge stands at w + 0.6 = 5 m, the outside
    // of the bore's wall, and the foot goes 0.2 m into the ground so that no gap shows under the
    // hill.
    const std::vector<Vec2> left = {{-flank, -0.2f}, {-w - 0.6f, -0.2f}, {-w - 0.6f, h + 0.8f}, {-9.0f, ridge}, {-30.0f, 13.0f}};
    std::vector<Vec2> right;
    // Mirroring x alone would turn the outline clockwise; walking the corners backwards as well
    // restores the anticlockwise order that the other sections have.
    for (auto it = left.rbegin(); it != left.rend(); ++it) right.push_back({-it->x, it->y});
    // Shares its lower corners with the top of the bore's roof (h + 0.8) and its upper ones with
    // the flanks' ridge points, so the three pieces close without a gap. Moving a corner here
    // means moving it in the flank too.
    const std::vector<Vec2> crest = {{-w - 0.6f, h + 0.8f}, {w + 0.6f, h + 0.8f}, {9.0f, ridge}, {-9.0f, ridge}};
    auto hill = MeshBuilder::Merge({{MeshBuilder::Extrude(left, line, Solid()), engine::Mat4(1.0f), rock},
                                    {MeshBuilder::Extrude(right, line, Solid()), engine::Mat4(1.0f), rock},
                                    {MeshBuilder::Extrude(crest, line, Solid()), engine::Mat4(1.0f), top}});
    // The seed differs from tunnel to tunnel, so two hills in a level don't carry the same
    // pattern, while a given tunnel keeps its own from run to run.
    MeshBuilder::Speckle(*hill, 0.08f, static_cast<std::uint32_t>(index + 1));
    AddMesh(scene, "TunnelHill", tunnel, hill, Vec4(1.0f), true);
    // Stone portals at both mouths, and rocks piled against the hill's ends.
    std::vector<MeshBuilder::Part> portals;
    const Vec4 stone(0.66f, 0.62f, 0.56f, 1.0f);
    for (const float at : {s.from, s.to}) {
        const TrackPose p = path.PoseAt(at);
        // A frame standing on the ground at the mouth: x to the right of the line, z along it. The
        // posts, rocks and lintel below are placed in it, so they turn with the track.
        const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p.position + Vec3(0, kGroundY, 0)) *
                               glm::mat4_cast(p.Upright());
        for (float side : {-1.0f, 1.0f}) {
            // A post reaches from w - 0.3 to w + 1.1 metres off the centre line (4.1 to 5.5),
            // which covers the cut end of the bore's wall (4.4 to 5.0).
            portals.push_back({MeshBuilder::Box(Vec3(1.4f, h + 1.0f, 1.2f)), m * At(Vec3(side * (w + 0.4f), 0.5f * (h + 1.0f), 0)), stone});
            for (int k = 0; k < 3; ++k) {
                // Rocks at 10.4, 19.4 and 28.4 m from the centre line, shrinking outwards. The
                // first is 6 m in radius, so it reaches in to 4.4 m, just the bore's half width; a
                // larger one or a smaller offset would stick out into the track's opening. They
                // are shifted 2 m outwards from the tunnel: back at the entry, ahead at the exit.
                // Comparing floats with == works here because `at` is a plain copy of `s.from`.
                const float x = side * (w + 6.0f + 9.0f * k);
                portals.push_back({MeshBuilder::Sphere(1.0f, 8, 5, false),
                                   m * At(Vec3(x, 1.0f, (at == s.from ? -1.0f : 1.0f) * 2.0f), Vec3(6.0f - k, 5.0f - k, 5.0f)),
                                   Shade(rock, 0.9f + 0.1f * k)});
            }
        }
        // The lintel is 2w + 2.2 = 11 m wide, flush with the posts' outer faces at 5.5 m on either
        // side. Its underside hangs 0.2 m below the roof, so it hides the roof's front edge.
        portals.push_back({MeshBuilder::Box(Vec3(2.0f * w + 2.2f, 1.4f, 1.3f)), m * At(Vec3(0, h + 0.5f, 0)), stone});
        portals.push_back({MeshBuilder::Box(Vec3(2.0f * w + 3.0f, 0.4f, 1.5f)), m * At(Vec3(0, h + 1.3f, 0)), Shade(stone, 0.8f)});
    }
    AddMesh(scene, "TunnelPortals", tunnel, MeshBuilder::Merge(portals), Vec4(1.0f), true);
}

/// Piers standing from the valley floor up to the deck between `from` and `to`:
/// `depth` metres below the ground under the lowest rails, deeper where the line
/// over them lies higher (`lowest` is that lowest rails' height).
void AddPiers(std::vector<MeshBuilder::Part>& parts, const TrackPath& path, Span span, float depth, float lowest,
              float every, const Vec3& size, const Vec4& colour) {
    // The division is cut down to a whole number, so piers stand at least `every` metres apart
    // unless the span itself is shorter; then there is one gap with a pier at either end. A 100 m
    // span with `every` = 40 gives n = 2 and piers at 0, 50 and 100 m.
    const int n = std::max(1, static_cast<int>((span.to - span.from) / every));
    for (int i = 0; i <= n; ++i) {
        const float at = span.from + (span.to - span.from) * static_cast<float>(i) / static_cast<float>(n);
        const TrackPose p = path.PoseAt(at);
        // The valley floor is level while the rails may climb, so a pier under rails 2 m above the
        // lowest point has to be 2 m longer.
        const float drop = depth + (p.position.y - lowest);
        const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p.position) * glm::mat4_cast(p.Upright());
        // The top sits 0.8 m below ground height, inside the deck, and the foot ends 0.3 m under
        // the valley floor, so neither end shows a gap. That holds while `depth` and `lowest` are
        // the ones the valley was built with. Dividing by size.y makes the scaled box drop - 0.5
        // metres high whatever height the caller gave.
        parts.push_back({MeshBuilder::Box(size), m * At(Vec3(0, kGroundY - 0.8f - 0.5f * (drop - 0.5f), 0), Vec3(1.0f, (drop - 0.5f) / size.y, 1.0f)), colour});
    }
}

// Deck and chords are swept along the curve of the line, while posts, diagonals and cross beams
// are straight boxes set bay by bay. No ground height goes into LinePoints here, so the sections
// count from the rails and name kGroundY themselves, unlike the tunnel's. The 4 m added at both
// ends carries the deck onto the land.
void BuildBridge(engine::Scene& scene, GameObject* parent, const TrackPath& path, const StructureData& s, float depth,
                 float lowest) {
    GameObject* bridge = scene.CreateObject("Bridge", parent);
    const std::vector<Vec3> line = kit::LinePoints(path, s.from - 4.0f, s.to + 4.0f, 4.0f);
    const Vec4 steel(0.74f, 0.22f, 0.16f, 1.0f), concrete(0.70f, 0.69f, 0.66f, 1.0f);
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Extrude(Slab(-3.4f, 3.4f, kGroundY - 0.9f, kGroundY - 0.05f), line, Solid()), engine::Mat4(1.0f), concrete},
    };
    // Two trusses: chords along the span and diagonals between them.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 3.5f;
        parts.push_back({MeshBuilder::Extrude(Slab(x - 0.25f, x + 0.25f, kGroundY - 0.9f, 0.4f), line, Solid()), engine::Mat4(1.0f), steel});
        parts.push_back({MeshBuilder::Extrude(Slab(x - 0.25f, x + 0.25f, 5.6f, 6.1f), line, Solid()), engine::Mat4(1.0f), steel});
    }
    const float bay = 8.0f;
    // A bay is built where its full 8 m fits; the 0.1 m of slack keeps rounding from dropping the
    // last one. A 40 m bridge gets 5 bays, and so does a 44 m one, whose last 4 m have chords
    // alone.
    for (float at = s.from; at + bay <= s.to + 0.1f; at += bay) {
        const TrackPose p = path.PoseAt(at + 0.5f * bay);
        const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p.position) * glm::mat4_cast(p.Rotation());
        // The angle from upright that takes a bar from one corner of a bay to the other: 8 m along
        // and 5.6 m up give about 55° and a bar some 9.8 m long. Multiplying by `side` makes the
        // two trusses lean opposite ways.
        const float tilt = std::atan2(bay, 5.6f);
        for (float side : {-1.0f, 1.0f}) {
            // The post spans from 0.1 m below the rails to 5.9 m above, so it ends inside both
            // chords. It stands at the start of the bay, half a bay behind the frame's origin.
            parts.push_back({MeshBuilder::Box(Vec3(0.3f, 6.0f, 0.3f)), m * At(Vec3(side * 3.5f, 2.9f, -0.5f * bay)), steel});
            parts.push_back({MeshBuilder::Box(Vec3(0.22f, std::hypot(bay, 5.6f), 0.22f)),
                             m * glm::rotate(At(Vec3(side * 3.5f, 2.9f, 0)), tilt * side, Vec3(1, 0, 0)), steel});
        }
        parts.push_back({MeshBuilder::Box(Vec3(7.0f, 0.25f, 0.25f)), m * At(Vec3(0, 5.9f, -0.5f * bay)), steel});
    }
    AddPiers(parts, path, {s.from, s.to}, depth, lowest, 40.0f, Vec3(4.5f, 1.0f, 3.0f), concrete);
    AddMesh(scene, "BridgeSpan", bridge, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

// A brick deck with a parapet along either edge, on piers, with stepped blocks hung under the deck
// to suggest arches. As on the bridge, heights count from the rails and the deck runs 4 m onto the
// land at both ends.
void BuildViaduct(engine::Scene& scene, GameObject* parent, const TrackPath& path, const StructureData& s, float depth,
                  float lowest) {
    GameObject* viaduct = scene.CreateObject("Viaduct", parent);
    const std::vector<Vec3> line = kit::LinePoints(path, s.from - 4.0f, s.to + 4.0f, 4.0f);
    const Vec4 brick(0.70f, 0.42f, 0.30f, 1.0f), cap(0.78f, 0.74f, 0.66f, 1.0f);
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Extrude(Slab(-3.6f, 3.6f, kGroundY - 2.6f, kGroundY - 0.05f), line, Solid()), engine::Mat4(1.0f), brick},
    };
    for (float side : {-1.0f, 1.0f}) {
        // Parapets 0.6 m thick from 3.0 to 3.6 m off the centre, flush with the deck's edge. They
        // start at ground height, 0.05 m above the deck's top.
        parts.push_back({MeshBuilder::Extrude(Slab(side * 3.3f - 0.3f, side * 3.3f + 0.3f, kGroundY, 0.9f), line, Solid()),
                         engine::Mat4(1.0f), cap});
    }
    // Arches: between piers, the spandrel steps down in a half circle to each pier.
    const float span = 18.0f;
    // The length is shared out evenly among whole arches of at least 18 m, or a single one if the
    // viaduct is shorter. A 100 m viaduct gets 5 arches of 20 m.
    const int n = std::max(1, static_cast<int>((s.to - s.from) / span));
    const float step = (s.to - s.from) / static_cast<float>(n);
    AddPiers(parts, path, {s.from, s.to}, depth, lowest, step, Vec3(6.6f, 1.0f, 3.0f), brick);
    for (int i = 0; i < n; ++i) {
        const float mid = s.from + step * (static_cast<float>(i) + 0.5f);
        const TrackPose p = path.PoseAt(mid);
        const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p.position) * glm::mat4_cast(p.Rotation());
        // Half the arch less half of a pier's 3 m thickness, so the curve runs between the piers'
        // faces: 8.5 m for a 20 m step.
        const float r = 0.5f * step - 1.5f;
        for (int k = 0; k < 6; ++k) {
            // Six blocks at 15°, 45° and so on to 165° round the half circle. Each hangs from the
            // deck's underside down to the curve, plus 0.4 m so that the crown has some thickness
            // too. With r = 8.5 the outer blocks drop about 6.7 m and the two by the crown about
            // 0.7 m.
            const float a = (static_cast<float>(k) + 0.5f) / 6.0f * engine::kPi;
            const float z = -std::cos(a) * r;
            const float y = kGroundY - 2.6f - r * (1.0f - std::sin(a)) * 0.0f;
            const float drop = r * (1.0f - std::sin(a)) + 0.4f;
            parts.push_back({MeshBuilder::Box(Vec3(6.4f, drop, r / 3.0f + 0.3f)), m * At(Vec3(0, y - 0.5f * drop, z)), brick});
        }
    }
    AddMesh(scene, "ViaductArches", viaduct, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

// Only a viaduct gets the greater depth. The valley and the piers both ask here, which keeps the
// piers' feet on the floor.
float ValleyDepth(const StructureData& s) { return s.type == StructureData::Type::Viaduct ? kViaductDepth : kBridgeDepth; }

/// What the valley floor is: water, a dry bed or a street.
Vec4 FloorColour(const LevelData& level) {
    // Desert and city floors look the same at any hour; the other themes have water, darker at
    // night but not at dusk.
    switch (level.look.theme) {
        case Theme::Desert: return {0.80f, 0.62f, 0.40f, 1.0f};
        case Theme::City: return {0.36f, 0.37f, 0.40f, 1.0f};
        default: break;
    }
    return level.look.time == Time::Night ? Vec4(0.10f, 0.22f, 0.38f, 1.0f) : Vec4(0.20f, 0.48f, 0.72f, 1.0f);
}

}  // namespace

// Signed distance of `p` from the valley's centre along the line's heading, seen from above;
// height plays no part. Heading 0 points along +z, so a point 5 m further in z gives 5 and one 5 m
// behind gives -5.
float ValleyBand::Along(const Vec3& p) const {
    return glm::dot(Vec2(p.x - centre.x, p.z - centre.z), Vec2(std::sin(heading), std::cos(heading)));
}

// Tests the distance along the line alone. The valley therefore counts as a strip without end to
// the left and right, and a point far off to the side is still inside. `margin` widens the strip
// at both edges.
bool ValleyBand::Contains(const Vec3& p, float margin) const { return std::fabs(Along(p)) < halfLength + margin; }

// Describes the valley under the structure that level.Valley() picks, or returns nothing if the
// level has none. The strip is straight even where the line bends: its heading is the line's at
// the middle of the structure, and its centre lies halfway between the two ends, which on a curve
// is a little off the track.
std::optional<ValleyBand> ValleyOf(const LevelData& level, const TrackPath& path) {
    const StructureData* s = level.Valley();
    if (s == nullptr) return std::nullopt;
    const TrackPose a = path.PoseAt(s->from), b = path.PoseAt(s->to), mid = path.PoseAt(0.5f * (s->from + s->to));
    ValleyBand band;
    band.heading = mid.heading;
    band.centre = 0.5f * (a.position + b.position);
    // The ends' distance is measured along the middle heading, so on a curve this comes out
    // shorter than half the track length.
    band.halfLength = 0.5f * std::fabs(glm::dot(Vec2(b.position.x - a.position.x, b.position.z - a.position.z),
                                               Vec2(std::sin(mid.heading), std::cos(mid.heading))));
    band.depth = ValleyDepth(*s);
    band.lowest = std::numeric_limits<float>::max();
    // Samples the rails every 4 m for their lowest point. The min inside keeps the last sample
    // from running past the structure's end.
    for (float d = s->from; d < s->to + 1.0f; d += 4.0f) band.lowest = std::min(band.lowest, path.HeightAt(std::min(d, s->to)));
    // Measured from the lowest rails, so the full depth stays free under them and there is more
    // under higher ones.
    band.floor = band.lowest + kGroundY - band.depth;
    return band;
}

// Applies the theme's daytime colours over SkyLook's defaults, then lets dusk or night overwrite
// them. The dusk and night branches set each field that a theme sets, so after dark all themes
// share one sky. A field newly set in a theme has to be set in both branches as well, or its
// daytime value will show at night.
kit::SkyLook SkyOf(const LookData& look) {
    kit::SkyLook sky;
    switch (look.theme) {
        case Theme::Desert:
            sky.fogColour = {0.93f, 0.84f, 0.70f};
            sky.skyHorizon = {0.96f, 0.86f, 0.68f};
            sky.skyTop = {0.30f, 0.55f, 0.85f};
            sky.sunColour = {1.0f, 0.92f, 0.75f};
            sky.sunIntensity = 1.15f;
            sky.fogStart = 160.0f;
            sky.fogEnd = 800.0f;
            break;
        case Theme::Snow:
            sky.fogColour = {0.86f, 0.90f, 0.96f};
            sky.skyHorizon = {0.88f, 0.92f, 0.98f};
            sky.skyTop = {0.35f, 0.55f, 0.85f};
            sky.ambientSky = {0.62f, 0.66f, 0.75f};
            sky.sunIntensity = 0.95f;
            sky.fogStart = 100.0f;
            sky.fogEnd = 560.0f;
            break;
        case Theme::Coast:
            sky.fogColour = {0.78f, 0.88f, 0.96f};
            sky.skyHorizon = {0.82f, 0.91f, 0.98f};
            sky.skyTop = {0.18f, 0.48f, 0.90f};
            sky.fogEnd = 750.0f;
            break;
        case Theme::City:
            sky.fogColour = {0.76f, 0.79f, 0.84f};
            sky.skyHorizon = {0.80f, 0.84f, 0.90f};
            sky.fogEnd = 600.0f;
            break;
        case Theme::Countryside: break;
    }
    if (look.time == Time::Dusk) {
        sky.fogColour = {0.62f, 0.46f, 0.50f};
        sky.skyHorizon = {0.98f, 0.58f, 0.36f};
        sky.skyTop = {0.22f, 0.22f, 0.46f};
        sky.ambientSky = {0.52f, 0.44f, 0.54f};
        sky.ambientGround = {0.30f, 0.25f, 0.27f};
        sky.sunAngles = {14.0f, -60.0f, 0.0f};
        sky.sunColour = {1.0f, 0.62f, 0.38f};
        sky.sunIntensity = 0.85f;
        sky.fogStart = 90.0f;
        sky.fogEnd = 520.0f;
    } else if (look.time == Time::Night) {
        sky.fogColour = {0.05f, 0.07f, 0.13f};
        sky.skyHorizon = {0.10f, 0.13f, 0.24f};
        sky.skyTop = {0.01f, 0.02f, 0.07f};
        sky.ambientSky = {0.16f, 0.18f, 0.28f};
        sky.ambientGround = {0.07f, 0.07f, 0.10f};
        sky.sunAngles = {40.0f, 30.0f, 0.0f};
        sky.sunColour = {0.55f, 0.62f, 0.85f};
        sky.sunIntensity = 0.22f;
        sky.fogStart = 70.0f;
        sky.fogEnd = 420.0f;
    }
    return sky;
}

// Starts from TreeStyle's defaults and changes just what the theme needs, so the countryside is
// the default style and a change of the defaults reaches the other themes too.
TreeStyle TreeStyleOf(Theme theme) {
    TreeStyle t;
    switch (theme) {
        case Theme::Coast:  // palms and round bushes
            t.firShare = 0.0f;
            t.crown = {0.30f, 0.60f, 0.26f, 1.0f};
            t.crownFlatten = 0.35f;
            t.trunkShare = 0.95f;
            t.trunk = {0.55f, 0.42f, 0.28f, 1.0f};
            break;
        case Theme::Desert:  // cacti (the trunks) and rocks (the crowns, squat)
            t.firShare = 0.0f;
            t.trunk = {0.30f, 0.52f, 0.30f, 1.0f};
            t.crown = {0.66f, 0.48f, 0.34f, 1.0f};
            t.crownFlatten = 0.6f;
            t.trunkShare = 0.45f;
            t.apart = true;
            break;
        case Theme::Snow:  // firs under snow
            t.firShare = 0.9f;
            t.fir = {0.62f, 0.72f, 0.70f, 1.0f};
            t.crown = {0.80f, 0.84f, 0.86f, 1.0f};
            t.spread = 0.2f;
            break;
        case Theme::City:
            t.firShare = 0.2f;
            t.crown = {0.30f, 0.55f, 0.24f, 1.0f};
            break;
        case Theme::Countryside: break;
    }
    return t;
}

// Lays level land at kGroundY: a single plane, or, with a valley, two planes that leave a gap for
// the banks and the floor. `size` is the side of the single plane. Heights here count from rails
// at height 0, not from the valley's lowest rails; BuildShapedLand is the counterpart for land
// with hills.
void BuildLandAndValley(engine::Scene& scene, const LevelData& level, const TrackPath& path, const Vec3& centre,
                        float size) {
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    if (!valley) {
        GameObject* ground = AddMesh(scene, "Ground", nullptr, MeshBuilder::Plane(size, size, 8, 8), level.groundColour);
        ground->GetTransform().SetPosition(Vec3(centre.x, kGroundY, centre.z));
        return;
    }
    // In the valley's frame: the land before it, the land beyond, the banks and the floor.
    GameObject* land = scene.CreateObject("Ground");
    // Puts local z along the line and local x across it, so the pieces need no turning of their
    // own. The object stays at height 0 because each part carries its height.
    land->GetTransform().SetPositionAndRotation(Vec3(valley->centre.x, 0.0f, valley->centre.z),
                                                glm::angleAxis(valley->heading, Vec3(0, 1, 0)));
    const float across = 2.0f * size, half = valley->halfLength, floor = kGroundY - valley->depth;
    // The land is meant to surround `centre`, but these planes start from the valley. Adding the
    // distance between the two keeps the far side covered: with size 1000 and a valley 300 m off,
    // each plane reaches 1300 m from the valley's edge.
    const float reach = size + glm::length(Vec2(centre.x - valley->centre.x, centre.z - valley->centre.z));
    std::vector<MeshBuilder::Part> parts;
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back({MeshBuilder::Plane(across, reach, 8, 8), At(Vec3(0, kGroundY, side * (half + 0.5f * reach))),
                         level.groundColour});
        // A bank sloping down into the valley.
        const float bank = std::min(10.0f, 0.3f * half);
        // Each bank takes 0.3 of the half length, at most 10 m, so the two never meet in a short
        // valley. With half = 20 and a depth of 8 the bank is 6 m wide, and its plane is hypot(6,
        // 8) = 10 m long.
        const float slope = std::atan2(valley->depth, bank);
        const engine::Mat4 m = glm::rotate(At(Vec3(0, 0.5f * (kGroundY + floor), side * (half - 0.5f * bank))),
                                           side * slope, Vec3(1, 0, 0));
        parts.push_back({MeshBuilder::Plane(across, std::hypot(bank, valley->depth), 8, 1), m,
                         Shade(level.look.theme == Theme::City ? Vec4(0.62f, 0.58f, 0.52f, 1.0f) : Vec4(0.60f, 0.52f, 0.40f, 1.0f), 1.0f)});
    }
    parts.push_back({MeshBuilder::Plane(across, 2.0f * half, 8, 2), At(Vec3(0, floor, 0)), FloorColour(level)});
    if (level.look.theme == Theme::City) {  // lane lines along the street below
        for (float x : {-3.5f, 3.5f}) {
            // Raised 0.02 m over the street, since faces in the same plane would flicker.
            parts.push_back({MeshBuilder::Box(Vec3(across, 0.02f, 0.2f)), At(Vec3(0, floor + 0.02f, x)), Vec4(0.95f, 0.9f, 0.6f, 1.0f)});
        }
    }
    land->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(parts), kit::Paint());
}

// Hands the valley to Terrain as a cut, so that shaped land dips where the structure crosses. The
// bank's width follows the same rule as in BuildLandAndValley; keep the two alike. Returns nothing
// for a level without a valley.
std::optional<Terrain::Cut> ValleyCut(const LevelData& level, const TrackPath& path) {
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    if (!valley) return std::nullopt;
    Terrain::Cut cut;
    cut.centre = valley->centre;
    cut.heading = valley->heading;
    cut.halfLength = valley->halfLength;
    cut.bank = std::min(10.0f, 0.3f * valley->halfLength);
    cut.floor = valley->floor;
    return cut;
}

// Copies the terrain's grid of points into meshes and adds the valley's floor as a separate strip.
// Neighbouring pieces both hold the row of points on their common border, so no crack opens
// between them. With 70 columns the pieces cover points 0 to 32, 32 to 64 and 64 to 69.
void BuildShapedLand(engine::Scene& scene, const LevelData& level, const TrackPath& path, const Terrain& land) {
    // Pieces of 32 × 32 cells, each a mesh of its own.
    constexpr int kPiece = 32;
    GameObject* ground = scene.CreateObject("Ground");
    int n = 0;
    for (int j0 = 0; j0 + 1 < land.Rows(); j0 += kPiece) {
        for (int i0 = 0; i0 + 1 < land.Columns(); i0 += kPiece) {
            const int i1 = std::min(i0 + kPiece, land.Columns() - 1);
            const int j1 = std::min(j0 + kPiece, land.Rows() - 1);
            auto mesh = std::make_shared<engine::Mesh>();
            const int width = i1 - i0 + 1;
            for (int j = j0; j <= j1; ++j) {
                for (int i = i0; i <= i1; ++i) mesh->positions.push_back(land.Point(i, j));
            }
            // Turns grid coordinates into an index in this piece's own point list, which was
            // filled row by row. The captured j0, i0 and width must match the loops above.
            const auto at = [&](int i, int j) { return static_cast<std::uint32_t>((j - j0) * width + (i - i0)); };
            for (int j = j0; j < j1; ++j) {
                for (int i = i0; i < i1; ++i) {
                    // Cut from the first corner to the third, as Terrain::Height reads between the points.
                    mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
                    // The other half of the cell, over the same diagonal and turning the same way
                    // round, so both triangles face the same side.
                    mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
                }
            }
            mesh->Finish();
            AddMesh(scene, "Land" + std::to_string(++n), ground, mesh, level.groundColour);
        }
    }
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    if (!valley) return;
    // The valley's floor, a little over the cut's, across the whole land.
    GameObject* floor = scene.CreateObject("ValleyFloor", ground);
    floor->GetTransform().SetPositionAndRotation(Vec3(valley->centre.x, valley->floor + 0.05f, valley->centre.z),
                                                 glm::angleAxis(valley->heading, Vec3(0, 1, 0)));
    // One and a half times the land's longer side, which is more than a square's diagonal (1.41
    // sides), so the strip is long enough at any heading.
    const float across = land.Cell() * static_cast<float>(std::max(land.Columns(), land.Rows())) * 1.5f;
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Plane(across, 2.0f * valley->halfLength, 8, 2), engine::Mat4(1.0f), FloorColour(level)}};
    if (level.look.theme == Theme::City) {  // lane lines along the street below
        for (float x : {-3.5f, 3.5f}) {
            parts.push_back({MeshBuilder::Box(Vec3(across, 0.02f, 0.2f)), At(Vec3(0, 0.02f, x)), Vec4(0.95f, 0.9f, 0.6f, 1.0f)});
        }
    }
    floor->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(parts), kit::Paint());
}

// Sets hills, peaks or towers in a circle round `centre`, between `ring` and `ring` + 120 m away.
// They are instances of one unit mesh, sized and coloured one by one, and the seed gives a level
// the same skyline each time it is built.
void BuildHorizon(engine::Scene& scene, const LevelData& level, const Vec3& centre, float ring, const TrackPath& path,
                  const Terrain& land) {
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    std::mt19937 rng(level.seed * 7919u + 3u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const Theme theme = level.look.theme;
    GameObject* hills = scene.CreateObject("Hills");
    const bool city = theme == Theme::City;
    const auto mesh = city ? MeshBuilder::Box(Vec3(1.0f))
                           : theme == Theme::Snow ? MeshBuilder::Cone(1.0f, 0.0f, 1.0f, 7, false) : MeshBuilder::Sphere(1.0f, 18, 8);
    auto* inst = hills->AddComponent<engine::InstancedMeshRenderer>(mesh, kit::Paint());
    // Stays null outside the snow theme; the snow case below is the one place that uses it, so the
    // two conditions have to match.
    engine::InstancedMeshRenderer* caps = nullptr;
    if (theme == Theme::Snow) {
        caps = scene.CreateObject("SnowCaps", hills)
                   ->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Cone(1.0f, 0.0f, 1.0f, 7, false), kit::Paint());
    }
    const int count = city ? 70 : 26;
    for (int i = 0; i < count; ++i) {
        // Each item has its own slice of the circle and moves by at most 0.6 of it, so neighbours
        // can't change places or stand at the same angle. With 26 hills a slice is about 13.8° and
        // the shift stays under 8.3°.
        const float a = (static_cast<float>(i) + u(rng) * 0.6f) / static_cast<float>(count) * 2.0f * engine::kPi;
        const float r = ring + u(rng) * 120.0f;
        // Hills stand on the land; a level land has them at the ground's height, 0 + kGroundY.
        Vec3 p = centre + Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
        // The cases below add kGroundY again, so it is taken off here.
        if (!land.IsLevel()) p.y = land.Height(p.x, p.z) - kGroundY;
        // Leaves the horizon open where the valley runs out to either side, with 60 m to spare for
        // the hills' own width.
        if (valley && valley->Contains(p, 60.0f)) continue;
        const float g = u(rng);
        switch (theme) {
            case Theme::Snow: {
                const float h = 120.0f + g * 110.0f, w = 90.0f + u(rng) * 70.0f;
                inst->Add(p + Vec3(0, kGroundY - 4.0f + 0.5f * h, 0), engine::QuatIdentity(), Vec3(w, h, w),
                          Vec4(0.42f + 0.1f * g, 0.45f + 0.1f * g, 0.52f, 1.0f));
                // The cap is the peak's cone at 0.36 of its size, placed so that the tips meet. On
                // a 200 m peak it is 72 m high, centred at 164 m, and covers the part from 128 m
                // up.
                caps->Add(p + Vec3(0, kGroundY - 4.0f + h * 0.82f, 0), engine::QuatIdentity(), Vec3(w * 0.36f, h * 0.36f, w * 0.36f),
                          Vec4(0.96f, 0.97f, 1.0f, 1.0f));
                break;
            }
            case Theme::City: {
                // Squaring g makes low towers common and tall ones rare: heights run from 30 to
                // 140 m, and g = 0.5 gives 57.5 m.
                const float h = 30.0f + g * g * 110.0f, w = 20.0f + u(rng) * 25.0f;
                const float shade = level.look.time == Time::Day ? 0.62f + 0.2f * u(rng) : 0.16f + 0.08f * u(rng);
                inst->Add(p + Vec3(0, kGroundY + 0.5f * h, 0), engine::QuatAngleAxis(u(rng) * 90.0f, Vec3(0, 1, 0)), Vec3(w, h, w),
                          Vec4(shade, shade * 1.02f, shade * 1.1f, 1.0f));
                break;
            }
            case Theme::Desert:
                // A flattened ball sunk 8 m into the ground, so just a broad, low dome shows. The
                // default case does the same with rounder, greener hills.
                inst->Add(p + Vec3(0, kGroundY - 8.0f, 0), engine::QuatIdentity(),
                          Vec3(140.0f + u(rng) * 120.0f, 25.0f + g * 30.0f, 90.0f + u(rng) * 90.0f),
                          Vec4(0.86f + 0.06f * g, 0.68f + 0.06f * g, 0.44f, 1.0f));
                break;
            default:
                inst->Add(p + Vec3(0, kGroundY - 6.0f, 0), engine::QuatIdentity(),
                          Vec3(90.0f + u(rng) * 90.0f, 35.0f + u(rng) * 45.0f, 90.0f + u(rng) * 90.0f),
                          Vec4(0.30f, 0.45f + g * 0.12f, 0.30f, 1.0f));
                break;
        }
    }
}

// Builds the tunnels, bridges and viaducts under one root object. `valley` is read without a test
// for a bridge or viaduct, so level.Valley() must find a structure in any level that has one of
// them. The piers of all of them measure from that one valley's lowest rails.
void BuildStructures(engine::Scene& scene, const LevelData& level, const TrackPath& path) {
    if (level.structures.empty()) return;
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    GameObject* root = scene.CreateObject("Structures");
    int tunnels = 0;
    for (const StructureData& s : level.structures) {
        switch (s.type) {
            case StructureData::Type::Tunnel: BuildTunnel(scene, root, level, path, s, ++tunnels); break;
            case StructureData::Type::Bridge: BuildBridge(scene, root, path, s, ValleyDepth(s), valley->lowest); break;
            case StructureData::Type::Viaduct: BuildViaduct(scene, root, path, s, ValleyDepth(s), valley->lowest); break;
        }
    }
}

// Returns true where scenery must stay away: in the valley with 6 m to spare, or on a tunnel's
// hill. The hill reaches 55 m to the side, hence the 60 m, and 10 m are kept free beyond either
// mouth. The caller passes the valley in, so it isn't worked out again for each point.
bool StructureKeepsClear(const LevelData& level, const TrackPath& path, const std::optional<ValleyBand>& valley,
                         const Vec3& p) {
    if (valley && valley->Contains(p, 6.0f)) return true;
    for (const StructureData& s : level.structures) {
        if (s.type != StructureData::Type::Tunnel) continue;
        const float along = path.Project(p);
        if (along > s.from - 10.0f && along < s.to + 10.0f && path.DistanceTo(p) < 60.0f) return true;
    }
    return false;
}

// Lines both sides of the track with houses in the city theme and does nothing in the others.
// Places are tried every 14 m, and a house that doesn't fit is dropped, not moved. `taken` is read
// and extended, so what was placed before this call is respected, and what consults it later keeps
// off the houses.
void BuildTown(engine::Scene& scene, const LevelData& level, const TrackPath& path,
               const std::vector<TrackPath>& otherLines, const Terrain& land, Footprints& taken) {
    if (level.look.theme != Theme::City) return;
    GameObject* town = scene.CreateObject("Town");
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    std::mt19937 rng(level.seed * 31u + 7u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const bool lit = level.look.time != Time::Day;
    // In pieces of the line, so that the renderer leaves out those out of view.
    constexpr float kPiece = 250.0f;
    std::vector<MeshBuilder::Part> walls, windows;
    int piece = 0;
    // Turns the parts gathered so far into at most two meshes, painted walls and glowing windows,
    // and empties the lists for the next piece. An empty list makes no object, since not every
    // piece has houses or lit windows.
    auto flush = [&] {
        ++piece;
        if (!walls.empty()) {
            scene.CreateObject("Block" + std::to_string(piece), town)
                ->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(walls), kit::Paint())
                ->SetCastsBlobShadow(true);
        }
        if (!windows.empty()) {
            scene.CreateObject("LitWindows" + std::to_string(piece), town)
                ->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(windows), kit::Glow(Vec3(1.0f, 0.82f, 0.5f)));
        }
        walls.clear();
        windows.clear();
    };
    const auto box = MeshBuilder::Box(Vec3(1.0f));
    // A house may stand if its circle keeps 6 m from this line and the others, is off the
    // structures' ground and touches no footprint. Around a station, 40 m to either side stay
    // free, from 20 m before the platform to 20 m after it.
    auto clearOf = [&](const Vec3& p, float radius) {
        if (path.IsWithin(p, radius + 6.0f) || StructureKeepsClear(level, path, valley, p)) return false;
        for (const TrackPath& line : otherLines) {
            if (line.IsWithin(p, radius + 6.0f)) return false;
        }
        if (taken.Taken(p, radius)) return false;
        for (const StationData& s : level.stations) {
            if (std::fabs(path.Project(p) - s.at) < 0.5f * s.length + 20.0f && path.DistanceTo(p) < 40.0f) return false;
        }
        return true;
    };
    const float length = path.Length();
    float pieceEnd = kPiece;
    for (float d = 20.0f; d < length; d += 14.0f) {
        // The first place past 250 m is 258, which closes the first piece and sets the next end to
        // 500. One step of the end is enough because d moves on by far less than a piece.
        if (d > pieceEnd) {
            flush();
            pieceEnd += kPiece;
        }
        for (float side : {-1.0f, 1.0f}) {
            const float out = 24.0f + u(rng) * 50.0f;
            // Multiplying two draws favours low houses: heights lie between 9 and 51 m, with an
            // average of about 19.5.
            const Vec3 size(10.0f + u(rng) * 10.0f, 9.0f + u(rng) * u(rng) * 42.0f, 10.0f + u(rng) * 8.0f);
            const Vec3 p = land.OnGround(path.Beside(d, side * out, kGroundY));
            const float radius = 0.6f * std::max(size.x, size.z);
            if (!clearOf(p, radius)) continue;
            // Recorded at once, so the next houses in this loop are tested against it as well.
            taken.Add(p, radius);
            const TrackPose pose = path.PoseAt(d);
            const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p) * glm::mat4_cast(pose.Upright());
            const float tone = 0.55f + 0.35f * u(rng);
            const Vec4 colour = u(rng) < 0.5f ? Vec4(tone, tone * 0.92f, tone * 0.82f, 1.0f) : Vec4(tone * 0.85f, tone * 0.9f, tone, 1.0f);
            walls.push_back({box, m * At(Vec3(0, 0.5f * size.y, 0), size), colour});
            // A roof slab resting on the walls and standing out 0.2 m on each side, in a darker
            // shade of the same colour.
            walls.push_back({box, m * At(Vec3(0, size.y + 0.3f, 0), Vec3(size.x + 0.4f, 0.6f, size.z + 0.4f)), Shade(colour, 0.7f)});
            // A band of windows on each floor of the side facing the line (some lit after dark).
            const float face = -side * (0.5f * size.x + 0.03f);
            // Rows start 2.5 m up and repeat every 3.2 m, stopping 1.5 m below the roof. A 9 m
            // house gets two, at 2.5 and 5.7 m.
            for (float y = 2.5f; y < size.y - 1.5f; y += 3.2f) {
                // By day no number is drawn here, so the same seed yields a different town by day
                // than after dark.
                const bool on = lit && u(rng) < 0.5f;
                (on ? windows : walls)
                    .push_back({box, m * At(Vec3(face, y, 0.0f), Vec3(0.08f, 1.3f, size.z - 2.4f)),
                                on ? Vec4(1.0f, 0.85f, 0.5f, 1.0f) : Vec4(0.25f, 0.33f, 0.45f, 1.0f)});
            }
        }
    }
    // The loop only closes a piece when it enters the next, so the last one is still waiting here.
    flush();
}

// Places the tunnel lamps at any hour and then, if the look calls for lamps, those along the line,
// in the valley and on the platforms. The tunnels must stay ahead of the early return.
void BuildLineLamps(engine::Scene& scene, const LevelData& level, const TrackPath& path) {
    GameObject* lamps = scene.CreateObject("LineLamps");
    const auto bulb = kit::Glow(Vec3(1.0f, 0.88f, 0.6f));
    for (const StructureData& s : level.structures) {  // tunnel lamps on the wall, day and night
        if (s.type != StructureData::Type::Tunnel) continue;
        // From 15 m inside the tunnel, every 35 m, ending at least 5 m before the exit: a tunnel
        // from 200 to 300 gets lamps at 215, 250 and 285. As d grows by 35, d / 35 grows by one,
        // so its whole part switches between even and odd and the lamps change walls.
        for (float d = s.from + 15.0f; d < s.to - 5.0f; d += 35.0f) {
            GameObject* lamp = scene.CreateObject("TunnelLamp", lamps);
            lamp->GetTransform().SetPosition(path.Beside(d, (static_cast<int>(d / 35.0f) % 2 == 0 ? -1.0f : 1.0f) * (kBoreHalfWidth - 0.3f), 4.8f));
            lamp->AddComponent<engine::MeshRenderer>(MeshBuilder::Box(Vec3(0.4f, 0.3f, 0.8f)), bulb);
            auto* light = lamp->AddComponent<engine::Light>(engine::LightType::Point);
            light->SetColour(Vec3(1.0f, 0.8f, 0.5f));
            light->SetIntensity(1.6f);
            light->SetRange(16.0f);
            // The lamp hangs 4.8 m above the rails, so its height over the ground is that less
            // kGroundY.
            light->SetGroundDrop(4.8f - kGroundY);
        }
    }
    if (!level.look.Lamps()) return;
    // Goes through structures of every type, not just tunnels, so the posts beside the line are
    // left out on bridges and viaducts too, with 4 m to spare at both ends.
    auto inTunnel = [&](float d) {
        for (const StructureData& s : level.structures) {
            if (d > s.from - 4.0f && d < s.to + 4.0f) return true;
        }
        return false;
    };
    // Along the line, on alternate sides; closer together at the stations.
    const float length = path.Length();
    int n = 0;
    // n counts skipped places as well, so the side depends on the distance alone and the pattern
    // carries on unchanged after a tunnel.
    for (float d = 30.0f; d < length; d += 60.0f, ++n) {
        if (inTunnel(d)) continue;
        AddLamp(scene, lamps, path.Beside(d, (n % 2 == 0 ? -1.0f : 1.0f) * 4.2f, kGroundY), 5.5f, 20.0f, bulb);
    }
    if (const std::optional<ValleyBand> valley = ValleyOf(level, path)) {
        // Street lamps down in the valley, either side of the line.
        const Vec3 across(std::cos(valley->heading), 0.0f, -std::sin(valley->heading));
        // Metres to the right (+) or left (-) of the line, at right angles to the valley's
        // heading; for heading 0 that is along x. The posts stand on the valley's floor, and the
        // nearest are 16 m out, clear of the deck above.
        for (float x : {-70.0f, -40.0f, -16.0f, 16.0f, 40.0f, 70.0f}) {
            const Vec3 at = valley->centre + across * x;
            AddLamp(scene, lamps, Vec3(at.x, valley->floor, at.z), 6.0f, 26.0f, bulb);
        }
    }
    std::vector<StationData> stations = level.stations;
    // The end station isn't in level.stations. It joins the list, a copy since the level is const,
    // unless the traffic data has a junction for it.
    if (level.traffic.EndStationJunction() == nullptr) stations.push_back(level.endStation);
    for (const StationData& s : stations) {
        const float sign = SideSign(s.side);
        // `s.at` is the platform's middle. Lamps start 10 m in from its near end: a 120 m platform
        // at 500 gets them at 450, 480, 510 and 540.
        for (float d = s.at - 0.5f * s.length + 10.0f; d < s.at + 0.5f * s.length; d += 30.0f) {
            // Stands on the platform's surface, 0.4 m in from the edge away from the track.
            AddLamp(scene, lamps, path.Beside(d, sign * (kit::kPlatformEdge + kit::kPlatformWidth - 0.4f), kit::kPlatformHeight),
                    4.0f, 20.0f, bulb);
        }
    }
}

}  // namespace game
