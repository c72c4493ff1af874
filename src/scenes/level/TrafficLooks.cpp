/*
 * Models the level's signals, boards, line-closing works, trains and cars from boxes, cylinders,
 * cones and spheres. Coloured parts are gathered in a list, merged into one mesh, and then either
 * hung on the caller's parent object or handed back for the caller to place. Parts are laid out in
 * the parent's frame, with y = 0 at the ground; posts, boards and the barrier face −z, towards the
 * coming driver, while vehicles have their front at +z. Beacon lamps take two steps: MakeLamp
 * prepares the meshes and paints, and AddLamp puts them on scene objects, so one look can serve
 * several lamps. Figures and words are built from small boxes by AddFigure and AddWord, without a
 * font or texture.
 */
#include "scenes/level/TrafficLooks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/Paint.h"
#include "level/LampGlow.h"

namespace game::TrafficLooks {

using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

using kit::AddMesh;
using kit::At;
using kit::Glow;

namespace {

const Vec4 kDark{0.18f, 0.19f, 0.21f, 1.0f};
const Vec4 kGlass{0.25f, 0.35f, 0.45f, 1.0f};

/// A thin disc facing along z (a lamp's glass).
MeshPtr Disc(float radius) {
    // The cylinder stands along y, as the posts show, so a quarter turn about x lays its axis
    // along z. Merging a single part bakes that turn into the mesh and leaves the object's own
    // transform free for placing. The part is white, so the colour comes from the caller's tint.
    return MeshBuilder::Merge({{MeshBuilder::Cylinder(radius, 0.05f, 14),
                                glm::mat4_cast(glm::angleAxis(engine::kPi * 0.5f, Vec3(1, 0, 0))), Vec4(1.0f)}});
}

}  // namespace

// Builds only the unlit signal. SignalLamp adds the lit lenses later at the same two heights, so
// the glasses here and the lamps there have to agree in height and in radius (0.4).
void SignalPost(engine::Scene& scene, GameObject* parent) {
    // The head is centred midway between the lamps: (6.2 + 5.1) / 2 = 5.65 m. The post is as tall
    // as that and its centre sits at half of it, so its foot rests on the ground and its top ends
    // behind the plate.
    const float headY = 0.5f * (kSignalRedHeight + kSignalGreenHeight);
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Cylinder(0.12f, headY, 10), At(Vec3(0, 0.5f * headY, 0.1f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)},
        // A white rim round the dark plate reads against the sky and the hills.
        {MeshBuilder::Box(Vec3(1.46f, 2.6f, 0.08f)), At(Vec3(0, headY, 0.02f)), Vec4(0.95f, 0.95f, 0.93f, 1.0f)},
        {MeshBuilder::Box(Vec3(1.22f, 2.36f, 0.16f)), At(Vec3(0, headY, -0.05f)), kDark},
        {MeshBuilder::Box(Vec3(0.9f, 0.15f, 0.9f)), At(Vec3(0, 0.05f, 0.1f)), Vec4(0.6f, 0.6f, 0.6f, 1.0f)},
    };
    // Each hood sits 0.48 above its lamp's centre, just clear of the 0.4 glass radius. The green
    // lamp's hood has its top at 5.1 + 0.48 + 0.04 = 5.62, which still fits under the red glass,
    // whose lower edge is at 5.8. Moving the two lamp heights closer together would use up that
    // gap.
    for (float y : {kSignalRedHeight, kSignalGreenHeight}) {
        parts.push_back({MeshBuilder::Box(Vec3(1.0f, 0.08f, 0.4f)), At(Vec3(0, y + 0.48f, -0.3f)), kDark});  // the hood
    }
    AddMesh(scene, "SignalPost", parent, MeshBuilder::Merge(parts), Vec4(1.0f));
    // Dark glass of both lamps; a lit lamp covers its own.
    for (float y : {kSignalRedHeight, kSignalGreenHeight}) {
        // The glass stands at z = −0.15, in front of the dark plate, whose face is at −0.13, and
        // behind a lit lamp's centre at −0.2. That order along z is what lets a lit lens hide the
        // glass.
        AddMesh(scene, "LampGlass", parent, Disc(0.4f), Vec4(0.08f, 0.08f, 0.09f, 1.0f))
            ->GetTransform()
            .SetLocalPosition(Vec3(0, y, -0.15f));
    }
}

// Makes the meshes and paints only; nothing enters the scene until AddLamp uses them. Keep the
// result and pass it on when several lamps look alike, as WorksLamps does with its three.
LampLook MakeLamp(const Vec3& colour, float radius) {
    LampLook look;
    // A domed lens, lit whatever the light and the air: what the driver reads from afar.
    look.lens = MeshBuilder::Merge({{MeshBuilder::Sphere(radius, 16, 10), At(Vec3(0.0f), Vec3(1.0f, 1.0f, 0.45f)), Vec4(1.0f)}});
    // The colour is lifted a little and then capped at 1 per channel, so that a full channel does
    // not overflow. For (1.0, 0.1, 0.06) this gives (1.0, 0.19, 0.146): red stops at the cap and
    // the others gain a touch of white.
    look.lensPaint = engine::Material::Unlit(Vec4(glm::min(colour * 1.1f + Vec3(0.08f), Vec3(1.0f)), 1.0f));
    look.lensPaint->fog = false;
    // A soft glow round it, larger still from afar, so the lamp reads at a glance by day and by night.
    look.halo = MeshBuilder::Merge(
        {{MeshBuilder::Sphere(2.125f * radius, 16, 10), At(Vec3(0.0f), Vec3(1.0f, 1.0f, 0.2f)), Vec4(1.0f)}});
    // The glow has the same hue as the lens, lifted slightly more towards white. Its alpha of 0.35
    // has an effect only together with the transparent flag set below.
    look.haloPaint = engine::Material::Unlit(Vec4(glm::min(colour * 1.1f + Vec3(0.15f), Vec3(1.0f)), 0.35f));
    look.haloPaint->fog = false;
    look.haloPaint->transparent = true;
    look.haloBehind = 0.25f * radius;
    return look;
}

// The glow is a child of the lamp, so moving the returned object moves both. The lamp is left at
// the parent's origin, and the caller has to set its position. Lens and glow get separate least
// pixel heights, since the glow has to stay larger than the lens when both are held at their
// minimum far away.
GameObject* AddLamp(engine::Scene& scene, GameObject* parent, const std::string& name, const LampLook& look,
                    float lampPixels, float glowPixels) {
    GameObject* lamp = scene.CreateObject(name, parent);
    lamp->AddComponent<engine::MeshRenderer>(look.lens, look.lensPaint)->SetBeaconPixels(lampPixels);
    GameObject* halo = scene.CreateObject(name + "Glow", lamp);
    halo->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -look.haloBehind));
    halo->AddComponent<engine::MeshRenderer>(look.halo, look.haloPaint)->SetBeaconPixels(glowPixels);
    return lamp;
}

GameObject* SignalLamp(engine::Scene& scene, GameObject* parent, const std::string& name, const Vec3& colour,
                       float height) {
    // Radius 0.4 matches the dark glass made by SignalPost, so the lens covers it fully. Each call
    // makes a look of its own, because the colour differs from lamp to lamp.
    GameObject* lamp = AddLamp(scene, parent, name, MakeLamp(colour, 0.4f), kSignalLampPixels, kSignalGlowPixels);
    lamp->GetTransform().SetLocalPosition(Vec3(0, height, -0.2f));
    // The light sits on a child object of the lamp, so it follows the lamp's position set just
    // above.
    auto* light = scene.CreateObject(name + "Light", lamp)->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(colour);
    light->SetIntensity(1.5f);
    light->SetRange(8.0f);
    return lamp;
}

namespace {

/// The parts of `text` (digits) in seven-segment strokes `height` tall, centred on
/// `centre` in the board's face plane (z), in `colour`.
void AddFigure(std::vector<MeshBuilder::Part>& parts, const std::string& text, float height, const Vec3& centre,
               const Vec4& colour) {
    // Segments a–g: top, top right, bottom right, bottom, bottom left, top left, middle.
    static const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // All measures scale with the height. "100" at height 0.4 has digits 0.22 wide and gaps of
    // 0.088, in all 3 × 0.22 + 2 × 0.088 = 0.836 wide. SpeedBoard chooses its figure heights so
    // that this width fits the panel.
    const float w = 0.55f * height;   // a digit's width
    const float t = 0.16f * height;   // a stroke's thickness
    const float gap = 0.22f * height;
    const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character that is not a digit is skipped but keeps its cell, since the position comes
        // from the index i. The check also keeps the table lookup below within its ten entries.
        if (text[i] < '0' || text[i] > '9') continue;
        const unsigned char on = kSegments[text[i] - '0'];
        const float x = centre.x - 0.5f * total + static_cast<float>(i) * (w + gap) + 0.5f * w;
        const float half = 0.5f * height;
        // Offsets of the strokes from the digit's centre, in the order a–g; bit k of the mask
        // switches on entry k, so the order of rows and bits must stay the same. Each outer stroke
        // is pulled in by half its thickness, which keeps the digit exactly w wide and `height`
        // tall.
        const struct {
            float dx, dy;
            bool across;
        } segment[7] = {{0, half - 0.5f * t, true},  {0.5f * w - 0.5f * t, 0.25f * height, false},
                        {0.5f * w - 0.5f * t, -0.25f * height, false}, {0, -half + 0.5f * t, true},
                        {-0.5f * w + 0.5f * t, -0.25f * height, false}, {-0.5f * w + 0.5f * t, 0.25f * height, false},
                        {0, 0, true}};
        for (int k = 0; k < 7; ++k) {
            if ((on & (1u << k)) == 0) continue;
            // An upright stroke is half the digit's height and centred a quarter above or below
            // the middle, so the upper and lower ones meet there without a gap. Strokes across run
            // the full width and overlap the uprights at the corners.
            const Vec3 size = segment[k].across ? Vec3(w, t, 0.03f) : Vec3(t, half, 0.03f);
            parts.push_back({MeshBuilder::Box(size), At(Vec3(x + segment[k].dx, centre.y + segment[k].dy, centre.z)), colour});
        }
    }
}

}  // namespace

// Layers are stacked towards the driver along −z: the rim at 0, the panel at −0.04 and the figure
// at −0.09. The panel's face lies at −0.07 and the figure's back at −0.075, so the figure clears
// it by 5 mm; thicker panels would swallow the digits.
void SpeedBoard(engine::Scene& scene, GameObject* parent, int speed, bool warning, bool hard) {
    const Vec4 black(0.08f, 0.08f, 0.10f, 1.0f);
    const Vec4 rim = hard ? Vec4(0.86f, 0.12f, 0.10f, 1.0f) : black;
    const float y = 3.0f;  // the face's centre, below the signal heads
    const std::string figure = std::to_string(speed);
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Cylinder(0.08f, y, 8), At(Vec3(0, 0.5f * y, 0.08f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)},
    };
    if (warning) {
        // A triangle point down: stacked bars narrowing towards the bottom, on a black one a little larger.
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass lays the rim shape, larger by `grow` on every side, and the second
            // the yellow triangle in front of it. A hard limit gets a wider rim (0.2 instead of
            // 0.12) as well as a red one.
            const float grow = pass == 0 ? (hard ? 0.2f : 0.12f) : 0.0f;
            const Vec4 colour = pass == 0 ? rim : Vec4(0.98f, 0.80f, 0.12f, 1.0f);
            const int rows = 12;
            for (int r = 0; r < rows; ++r) {
                // f is the middle of row r as a share of the height, from 0.04 at the bottom to
                // 0.96 at the top, and the bar's width grows with it. In the yellow pass the
                // lowest bar is 1.5 × 0.042 = 0.06 wide and the highest 1.44. The extra 0.01 in
                // each bar's height makes neighbours overlap, so no slits show between rows.
                const float f = (static_cast<float>(r) + 0.5f) / static_cast<float>(rows);
                const float width = (1.5f + 2.0f * grow) * f;
                parts.push_back({MeshBuilder::Box(Vec3(width, (1.3f + 2.0f * grow) / rows + 0.01f, 0.06f)),
                                 At(Vec3(0, y - 0.65f - grow + (1.3f + 2.0f * grow) * f, pass == 0 ? 0.0f : -0.04f)),
                                 colour});
            }
        }
        // The figure sits above the centre because the triangle is wider there. Three digits are
        // drawn smaller: at 0.46 "100" would be 0.96 wide, at 0.34 it is 0.71, and the triangle
        // measures about 0.81 at the level of the digits' feet.
        AddFigure(parts, figure, figure.size() > 2 ? 0.34f : 0.46f, Vec3(0, y + 0.22f, -0.09f), black);
    } else {
        // The white panel stays the same size and only the plate behind it grows. The visible rim
        // is (1.2 − 1.06) / 2 = 0.07 wide normally and (1.36 − 1.06) / 2 = 0.15 for a hard limit.
        const float grow = hard ? 0.16f : 0.0f;
        parts.push_back({MeshBuilder::Box(Vec3(1.2f + grow, 1.0f + grow, 0.06f)), At(Vec3(0, y, 0.0f)), rim});
        parts.push_back({MeshBuilder::Box(Vec3(1.06f, 0.86f, 0.06f)), At(Vec3(0, y, -0.04f)), Vec4(0.97f, 0.97f, 0.95f, 1.0f)});
        // Three digits at height 0.55 would be 1.15 wide and run over the 1.06 panel, hence 0.4
        // for them, which gives 0.84. Two digits at 0.55 take 0.73.
        AddFigure(parts, figure, figure.size() > 2 ? 0.4f : 0.55f, Vec3(0, y, -0.09f), black);
    }
    AddMesh(scene, warning ? "SpeedWarningBoard" : "SpeedBoard", parent, MeshBuilder::Merge(parts), Vec4(1.0f));
}

void PlatformBoard(engine::Scene& scene, GameObject* parent, int platform, int way) {
    const Vec4 blue(0.10f, 0.28f, 0.62f, 1.0f), white(0.97f, 0.97f, 0.95f, 1.0f);
    const float y = 4.0f;  // the face's centre: a big board, seen from far off
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Cylinder(0.12f, y, 8), At(Vec3(0, 0.5f * y, 0.1f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)},
        {MeshBuilder::Box(Vec3(3.2f, 1.8f, 0.08f)), At(Vec3(0, y, 0.0f)), white},
        {MeshBuilder::Box(Vec3(3.04f, 1.64f, 0.06f)), At(Vec3(0, y, -0.05f)), blue},
    };
    AddFigure(parts, std::to_string(platform), 1.2f, Vec3(-0.75f, y, -0.1f), white);
    // The arrow: a shaft and two strokes of its head, turned to the way.
    const float turn = way < 0 ? 90.0f : (way > 0 ? -90.0f : 0.0f);
    // The arrow is modelled pointing up about its own centre; the turn is applied there first and
    // the shift to the right half after it. A positive turn is anticlockwise for the driver, so
    // `way` −1 gives +90° and the arrow points to −x, the driver's left.
    const engine::Mat4 arrow = glm::rotate(At(Vec3(0.75f, y, -0.1f)), glm::radians(turn), Vec3(0, 0, 1));
    parts.push_back({MeshBuilder::Box(Vec3(0.2f, 1.05f, 0.03f)), arrow, white});
    // The head's strokes are placed in the arrow's own frame, so they turn along with the shaft.
    // The left one leans right and the right one leans left by 40°, and their upper ends meet at
    // the tip.
    for (const float side : {-1.0f, 1.0f}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.2f, 0.56f, 0.03f)),
                         arrow * glm::rotate(At(Vec3(side * 0.16f, 0.36f, 0.0f)), glm::radians(side * 40.0f), Vec3(0, 0, 1)),
                         white});
    }
    AddMesh(scene, "PlatformBoard", parent, MeshBuilder::Merge(parts), Vec4(1.0f));
}

namespace {

/// The parts of `text` (the capitals of "LINE CLOSED"; others leave a space) in
/// block strokes `height` tall, centred on `centre` in the board's face plane (z), in `colour`.
void AddWord(std::vector<MeshBuilder::Part>& parts, const std::string& text, float height, const Vec3& centre,
             const Vec4& colour) {
    struct Stroke {
        float x0, y0, x1, y1;  ///< in the letter's cell, 0–1 across and up
    };
    // Strokes are lines between points of a unit cell, (0, 0) being the bottom left. A character
    // without a case, lower case included, yields no strokes, yet its cell is still counted in the
    // word's width. A new word on a board may need new cases here.
    auto strokesOf = [](char c) -> std::vector<Stroke> {
        switch (c) {
            case 'C': return {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 0}};
            case 'D': return {{0, 0, 0, 1}, {0, 1, 0.65f, 1}, {0, 0, 0.65f, 0}, {1, 0.3f, 1, 0.7f}, {0.65f, 1, 1, 0.7f}, {0.65f, 0, 1, 0.3f}};
            case 'E': return {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0.5f, 0.8f, 0.5f}, {0, 0, 1, 0}};
            case 'I': return {{0.5f, 0, 0.5f, 1}};
            case 'L': return {{0, 0, 0, 1}, {0, 0, 1, 0}};
            case 'N': return {{0, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 0}};
            case 'O': return {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 0}, {1, 0, 1, 1}};
            case 'S': return {{0, 1, 1, 1}, {0, 0.5f, 0, 1}, {0, 0.5f, 1, 0.5f}, {1, 0, 1, 0.5f}, {0, 0, 1, 0}};
            default: return {};
        }
    };
    // The proportions are those of AddFigure. At height 0.42 "CLOSED" is 6 × 0.231 + 5 × 0.092 =
    // 1.85 wide, which fits the barrier's 2.46 panel.
    const float w = 0.55f * height, t = 0.16f * height, gap = 0.22f * height;
    const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
    for (size_t i = 0; i < text.size(); ++i) {
        const Vec3 corner(centre.x - 0.5f * total + static_cast<float>(i) * (w + gap), centre.y - 0.5f * height, centre.z);
        for (const Stroke& k : strokesOf(text[i])) {
            // The stroke's ends are the centres of its line's ends: the letters' outer edges stand t/2 inside the cell.
            const Vec3 a = corner + Vec3(0.5f * t + k.x0 * (w - t), 0.5f * t + k.y0 * (height - t), 0.0f);
            const Vec3 b = corner + Vec3(0.5f * t + k.x1 * (w - t), 0.5f * t + k.y1 * (height - t), 0.0f);
            const Vec3 d = b - a;
            // The box lies along x before it is turned, so this angle works for level, upright and
            // slanting strokes alike. An upright one from (0, 0) to (0, 1) gives 90°.
            const float angle = std::atan2(d.y, d.x);
            // The added t lengthens the box by half a thickness at each end, so strokes that share
            // an end point fill the corner between them.
            parts.push_back({MeshBuilder::Box(Vec3(glm::length(d) + t, t, 0.03f)),
                             glm::rotate(At(0.5f * (a + b)), angle, Vec3(0, 0, 1)), colour});
        }
    }
}

const Vec4 kWorksYellow{0.96f, 0.72f, 0.10f, 1.0f};
const Vec4 kSpoil{0.47f, 0.36f, 0.25f, 1.0f};
const Vec4 kBarrierRed{0.86f, 0.12f, 0.10f, 1.0f};
const Vec4 kWhite{0.97f, 0.97f, 0.95f, 1.0f};

}  // namespace

// Works are centred on the origin along z, with the front the train reaches first at −half. With a
// length of 10 the heap takes −5 to −1.2 and the wagon −1.2 to 5, so the wagon is 6.2 long with
// its middle at 1.9. A shorter kWorksSize.z shrinks the wagon, as the heap's 3.8 is fixed.
MeshPtr WorksWagonMesh() {
    const float half = 0.5f * kWorksSize.z;
    const float wagonFrom = -half + 3.8f;  // the spoil heap on the rails before it
    const float length = half - wagonFrom, mid = 0.5f * (wagonFrom + half), w = kWorksSize.x;
    // One seven-sided cone is the source of all three heaps; each placement scales it differently,
    // so they do not look alike.
    const auto heap = MeshBuilder::Cone(1.0f, 0.3f, 1.0f, 7, false);
    std::vector<MeshBuilder::Part> parts = {
        // Spoil dug out of the closed line, heaped over its rails.
        {heap, At(Vec3(0, 0.7f, -half + 1.9f), Vec3(1.35f, 1.4f, 1.8f)), kSpoil},
        {heap, At(Vec3(0.6f, 0.35f, -half + 0.9f), Vec3(0.8f, 0.7f, 0.9f)), Vec4(0.40f, 0.31f, 0.22f, 1.0f)},
        // The wagon: frame, deck, low sides and ends, filled with spoil.
        {MeshBuilder::Box(Vec3(w - 0.4f, 0.3f, length)), At(Vec3(0, 0.95f, mid)), kDark},
        {MeshBuilder::Box(Vec3(w, 0.15f, length)), At(Vec3(0, 1.17f, mid)), kWorksYellow},
        {heap, At(Vec3(0, 1.85f, mid), Vec3(1.15f, 1.1f, 0.45f * length)), kSpoil},
    };
    // The boards are set in by half their 0.1 thickness, so their outer faces end at the wagon's
    // full width. The end boards below do the same along z.
    for (const float x : {-0.5f * w + 0.05f, 0.5f * w - 0.05f}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.1f, 0.7f, length)), At(Vec3(x, 1.6f, mid)), kWorksYellow});
    }
    for (const float z : {wagonFrom + 0.05f, half - 0.05f}) {
        parts.push_back({MeshBuilder::Box(Vec3(w, 0.7f, 0.1f)), At(Vec3(0, 1.6f, z)), kWorksYellow});
    }
    // Wheels stand 1.2 in from each end, at z = 0 and z = 3.8. Their centres are as high as their
    // radius, so they touch y = 0, and the quarter turn about z lays their axles across the line.
    for (const float z : {wagonFrom + 1.2f, half - 1.2f}) {
        for (const float x : {-0.75f, 0.75f}) {
            parts.push_back({MeshBuilder::Cylinder(0.42f, 0.12f, 12),
                             At(Vec3(x, 0.42f, z)) * glm::mat4_cast(glm::angleAxis(engine::kPi * 0.5f, Vec3(0, 0, 1))), kDark});
        }
    }
    return MeshBuilder::Merge(parts);
}

// Modelled about its own origin at ground level; the caller sets it before the works. The lamps
// are separate objects from WorksLamps, which relies on the same width and lamp height constants.
MeshPtr WorksBarrierMesh() {
    const float halfWidth = 0.5f * kWorksBarrierWidth;
    std::vector<MeshBuilder::Part> parts;
    // Posts at both ends, and two carrying the board over the line.
    for (const float x : {-halfWidth, halfWidth}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.12f, 1.7f, 0.12f)), At(Vec3(x, 0.85f, 0.08f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)});
    }
    // These posts rest on the upper beam, not on the ground: they start at 2.35 − 1.0 = 1.35,
    // which is the top of the beam at 1.2 + 0.15. Changing kWorksLampHeight moves the beam but not
    // the posts or the board.
    for (const float x : {-1.0f, 1.0f}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.1f, 2.0f, 0.1f)), At(Vec3(x, 2.35f, 0.08f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)});
    }
    // Two beams across the line in red and white stripes.
    constexpr int kStripes = 8;
    // Each stripe is 3.6 / 8 = 0.45 wide, the first centred at −1.8 + 0.225 = −1.575. Both beams
    // start with red at −x and, as the number of stripes is even, end with white.
    const float stripe = kWorksBarrierWidth / kStripes;
    for (const float y : {kWorksLampHeight - 0.35f, 0.7f}) {
        for (int i = 0; i < kStripes; ++i) {
            parts.push_back({MeshBuilder::Box(Vec3(stripe, 0.3f, 0.08f)),
                             At(Vec3(-halfWidth + (static_cast<float>(i) + 0.5f) * stripe, y, 0.0f)),
                             i % 2 == 0 ? kBarrierRed : kWhite});
        }
    }
    // The board: a white panel with a red rim.
    const float boardY = 2.65f;
    parts.push_back({MeshBuilder::Box(Vec3(2.7f, 1.5f, 0.06f)), At(Vec3(0, boardY, 0.0f)), kBarrierRed});
    parts.push_back({MeshBuilder::Box(Vec3(2.46f, 1.26f, 0.06f)), At(Vec3(0, boardY, -0.04f)), kWhite});
    const Vec4 black(0.08f, 0.08f, 0.10f, 1.0f);
    AddWord(parts, "LINE", 0.42f, Vec3(0, boardY + 0.3f, -0.09f), black);
    AddWord(parts, "CLOSED", 0.42f, Vec3(0, boardY - 0.3f, -0.09f), black);
    return MeshBuilder::Merge(parts);
}

// All three lamps use the caller's look, so its colour should agree with kWorksLampColour, which
// the light below uses. The outer two are set in 0.2 from the beam's ends, at x = ±1.6.
void WorksLamps(engine::Scene& scene, GameObject* parent, const LampLook& look) {
    for (const float x : {-0.5f * kWorksBarrierWidth + 0.2f, 0.0f, 0.5f * kWorksBarrierWidth - 0.2f}) {
        AddLamp(scene, parent, "WorksLamp", look, kWorksLampPixels, kWorksGlowPixels)
            ->GetTransform()
            .SetLocalPosition(Vec3(x, kWorksLampHeight, -0.12f));
    }
    // One light stands for all three lamps, which keeps the number of lights low. It hangs 0.8
    // before the barrier on the driver's side, so it falls on the striped and lettered faces.
    GameObject* glow = scene.CreateObject("WorksLight", parent);
    glow->GetTransform().SetLocalPosition(Vec3(0.0f, kWorksLampHeight, -0.8f));
    auto* light = glow->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(kWorksLampColour);
    light->SetIntensity(1.3f);
    light->SetRange(7.0f);
}

// Counts the locomotive as one more car and adds a 0.6 gap per coach: three coaches give 4 × 12 +
// 3 × 0.6 = 49.8, none gives 12. The gap is written out again in TrafficTrain, and the two must be
// changed together.
float TrafficTrainLength(int coaches) { return kTrafficCarLength * static_cast<float>(coaches + 1) + 0.6f * coaches; }

// The parent's origin is the middle of the locomotive, not of the train. The front is therefore at
// z = +6 and the whole train hangs back from there; with three coaches its end is at −37.8 − 6 =
// −43.8.
void TrafficTrain(engine::Scene& scene, GameObject* parent, int coaches, const Vec4& colour) {
    const float h = kTrafficCarHeight;
    const float w = kTrafficCarWidth;
    const float l = kTrafficCarLength;
    const Vec4 roof = glm::mix(colour, Vec4(0.9f, 0.9f, 0.9f, 1.0f), 0.45f);
    // The body runs from z = −6 to 3.5 and the lower, narrower nose carries on from there to 5.9.
    // The glass is 0.02 wider than the body, so it stands 1 cm proud on each side and does not
    // flicker in the same plane as the wall. The pale box at the front is only painted and casts
    // no light.
    AddMesh(scene, "Locomotive", parent,
            MeshBuilder::Merge({
                {MeshBuilder::Box(Vec3(w, h - 1.0f, l - 2.5f)), At(Vec3(0, 0.5f + 0.5f * h, -1.25f)), colour},
                {MeshBuilder::Box(Vec3(w * 0.9f, h - 1.6f, 2.4f)), At(Vec3(0, 0.2f + 0.5f * h, l * 0.5f - 1.3f)), colour},
                {MeshBuilder::Box(Vec3(w + 0.02f, 0.8f, 1.6f)), At(Vec3(0, h - 0.3f, l * 0.5f - 3.6f)), kGlass},
                {MeshBuilder::Box(Vec3(w * 0.92f, 0.15f, l - 2.5f)), At(Vec3(0, h + 0.05f, -1.25f)), roof},
                {MeshBuilder::Box(Vec3(w * 0.8f, 0.7f, l)), At(Vec3(0, 0.55f, 0)), kDark},
                {MeshBuilder::Box(Vec3(0.5f, 0.3f, 0.1f)), At(Vec3(0, 1.7f, l * 0.5f + 0.01f)), Vec4(1.0f, 0.95f, 0.7f, 1.0f)},
            }),
            Vec4(1.0f), true);
    for (int i = 1; i <= coaches; ++i) {
        // Coach i is moved back by i × 12.6, a car's length plus the gap. Its mesh is built round
        // its own centre and the shift goes on its transform, so each coach is an object that can
        // be moved by itself.
        const float z = -static_cast<float>(i) * (l + 0.6f);
        GameObject* coach = AddMesh(scene, "Coach" + std::to_string(i), parent,
                                    MeshBuilder::Merge({
                                        {MeshBuilder::Box(Vec3(w, h - 1.0f, l)), At(Vec3(0, 0.5f + 0.5f * h, 0)), colour},
                                        {MeshBuilder::Box(Vec3(w + 0.02f, 0.8f, l - 2.0f)), At(Vec3(0, h - 0.4f, 0)), kGlass},
                                        {MeshBuilder::Box(Vec3(w * 0.92f, 0.2f, l)), At(Vec3(0, h + 0.05f, 0)), roof},
                                        {MeshBuilder::Box(Vec3(w * 0.8f, 0.7f, l - 1.0f)), At(Vec3(0, 0.55f, 0)), kDark},
                                    }),
                                    Vec4(1.0f), true);
        coach->GetTransform().SetLocalPosition(Vec3(0, 0, z));
    }
}

// The origin is at the middle of the car on the road surface. The cabin's glass is wider than the
// cabin by 0.02 but shorter than it, so it shows as side windows only.
void Car(engine::Scene& scene, GameObject* parent, const Vec4& colour) {
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Box(Vec3(1.8f, 0.75f, 4.2f)), At(Vec3(0, 0.75f, 0)), colour},
        {MeshBuilder::Box(Vec3(1.6f, 0.6f, 2.2f)), At(Vec3(0, 1.42f, -0.2f)), colour},
        {MeshBuilder::Box(Vec3(1.62f, 0.42f, 2.0f)), At(Vec3(0, 1.42f, -0.2f)), kGlass},
    };
    for (float x : {-0.8f, 0.8f}) {
        for (float z : {-1.35f, 1.35f}) {
            parts.push_back({MeshBuilder::Cylinder(0.34f, 0.25f, 12), At(Vec3(x, 0.34f, z)) *
                                                                          glm::mat4_cast(glm::angleAxis(engine::kPi * 0.5f, Vec3(0, 0, 1))),
                             kDark});
        }
    }
    AddMesh(scene, "CarBody", parent, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

// Returns the light, not the lamp object, because the light is the switch: the caller turns it on
// and off, and LampGlow, which is given both light and bulb, links the bulb to it. `on` sets just
// the starting state.
engine::Light* AlarmLamp(engine::Scene& scene, GameObject* parent, const Vec3& localPosition, bool on) {
    GameObject* lamp = scene.CreateObject("AlarmLamp", parent);
    lamp->GetTransform().SetLocalPosition(localPosition);
    auto* bulb = lamp->AddComponent<engine::MeshRenderer>(MeshBuilder::Sphere(0.16f, 10, 6), Glow(Vec3(1.0f, 0.15f, 0.1f)));
    auto* light = scene.CreateObject("AlarmLight", lamp)->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(Vec3(1.0f, 0.2f, 0.1f));
    light->SetIntensity(1.4f);
    light->SetRange(6.0f);
    light->SetEnabled(on);
    auto* glow = lamp->AddComponent<LampGlow>();
    glow->light = light;
    glow->bulb = bulb;
    return light;
}

}  // namespace game::TrafficLooks
