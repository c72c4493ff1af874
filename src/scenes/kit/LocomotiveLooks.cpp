/*
 * Assembles train cars from boxes, cylinders, cones and spheres and sets them up as still scene
 * models. Each car function adds coloured parts to a Shell at heights measured from the rails, and
 * Build merges them into one mesh around the car body's centre. The locomotive index selects name,
 * livery and shape in separate places, which must agree on the order. BuildModel creates the car
 * objects, hangs shells and wheels on them and spaces them along -z.
 */
#include "scenes/kit/LocomotiveLooks.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshBuilder.h"
#include "level/LocomotiveTuning.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/Paint.h"

namespace game {

using engine::Mat4;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec3;
using engine::Vec4;

namespace {

// These four do not come from the livery, so they are the same on each locomotive.
constexpr Vec4 kGlass{0.10f, 0.14f, 0.20f, 1.0f};
constexpr Vec4 kIron{0.16f, 0.16f, 0.17f, 1.0f};
constexpr Vec4 kSteel{0.55f, 0.56f, 0.58f, 1.0f};
constexpr Vec4 kLamp{1.0f, 0.95f, 0.75f, 1.0f};

/// Collects the parts of one shell; heights are given above the rails.
class Shell {
public:
    void Box(Vec3 size, Vec3 centre, Vec4 colour) { Add(MeshBuilder::Box(size), centre, Vec3(1.0f), colour); }
    /// Cylinder along `axis` (0 x, 1 y, 2 z).
    void Cylinder(float radius, float length, int axis, Vec3 centre, Vec4 colour, int segments = 16) {
        // The unturned cylinder stands along y, so axis 1 needs no rotation. The other two turn it
        // about its own centre, which stays where it was placed.
        Mat4 m = Place(centre);
        if (axis == 0) m = glm::rotate(m, glm::radians(90.0f), Vec3(0, 0, 1));
        if (axis == 2) m = glm::rotate(m, glm::radians(90.0f), Vec3(1, 0, 0));
        parts_.push_back({MeshBuilder::Cylinder(radius, length, segments), m, colour});
    }
    void Cone(float bottom, float top, float height, Vec3 centre, Vec4 colour) {
        parts_.push_back({MeshBuilder::Cone(bottom, top, height, 14), Place(centre), colour});
    }
    /// A sphere stretched to the half-sizes `radii` (noses, domes, roofs).
    void Ellipsoid(Vec3 radii, Vec3 centre, Vec4 colour) { Add(MeshBuilder::Sphere(1.0f, 20, 12), centre, radii, colour); }
    /// A box turned by `degrees` about x (sloped windscreens, cowcatchers).
    void TiltedBox(Vec3 size, Vec3 centre, float degrees, Vec4 colour) {
        // The box turns about its own centre. A positive angle lowers the +z end and tips the top
        // towards +z.
        Mat4 m = glm::rotate(Place(centre), glm::radians(degrees), Vec3(1, 0, 0));
        parts_.push_back({MeshBuilder::Box(size), m, colour});
    }
    // Adds the same box left and right; `x` runs from the centre line to each box's middle, so the
    // outer face lies half of size.x further out.
    void Mirror(Vec3 size, float x, float y, float z, Vec4 colour) {
        Box(size, Vec3(-x, y, z), colour);
        Box(size, Vec3(x, y, z), colour);
    }
    MeshPtr Build() const { return MeshBuilder::Merge(parts_); }

private:
    // Turns a height above the rails into one from the body's centre: 2.45 becomes 1.55. Each kind
    // of part passes through here, so callers must not subtract the height themselves.
    static Mat4 Place(Vec3 centre) {
        return glm::translate(Mat4(1.0f), Vec3(centre.x, centre.y - LocomotiveLooks::kBodyCentreHeight, centre.z));
    }
    // The scale acts on the mesh before it is moved, so the part stretches about its own centre.
    void Add(MeshPtr mesh, Vec3 centre, Vec3 scale, Vec4 colour) {
        parts_.push_back({std::move(mesh), glm::scale(Place(centre), scale), colour});
    }
    std::vector<MeshBuilder::Part> parts_;
};

constexpr float kHalf = LocomotiveLooks::kCarLength * 0.5f;
constexpr float kWidth = LocomotiveLooks::kCarWidth;

/// Frame, bogies and buffers that every car stands on.
void Underframe(Shell& s, const Livery& l, bool bogies = true) {
    s.Box(Vec3(kWidth - 0.3f, 0.45f, LocomotiveLooks::kCarLength - 0.2f), Vec3(0, 0.95f, 0), kIron);
    // Steam passes false because it draws its own large wheels in this space.
    if (bogies) {
        // The same 3.2 as kAxleOffset, from which BuildModel places the axles; frames and wheels
        // line up only while the two agree.
        for (float z : {-3.2f, 3.2f}) {
            s.Mirror(Vec3(0.16f, 0.42f, 2.5f), 0.78f, 0.45f, z, kIron);
            s.Box(Vec3(1.7f, 0.25f, 0.5f), Vec3(0, 0.65f, z), kIron);
        }
    }
    // Buffers are centred at 4.92 and 0.3 long, so they end 5.07 from the car's centre. BuildModel
    // sets cars 10.2 apart, which leaves 0.06 between facing buffers.
    for (float z : {-kHalf - 0.12f, kHalf + 0.12f}) {
        for (float x : {-0.85f, 0.85f}) s.Cylinder(0.16f, 0.3f, 2, Vec3(x, 1.0f, z), l.detail, 10);
        s.Box(Vec3(kWidth - 0.2f, 0.3f, 0.12f), Vec3(0, 1.0f, z * 0.985f), l.trim);
    }
}

// `z` is the middle of a lamp 0.12 deep, so its front stands 0.06 further forward.
void Headlamps(Shell& s, float y, float z) {
    for (float x : {-0.8f, 0.8f}) s.Cylinder(0.14f, 0.12f, 2, Vec3(x, y, z), kLamp, 10);
}

// Draws a raised pantograph standing on `roof`, a height above the rails. The lower arm rises
// towards +z and the upper one folds back towards -z, ending near the contact bar 0.75 behind `z`,
// about 1.3 above the roof.
void Pantograph(Shell& s, float z, float roof, const Livery& l) {
    s.Box(Vec3(1.2f, 0.12f, 0.8f), Vec3(0, roof + 0.08f, z), kIron);
    s.TiltedBox(Vec3(0.08f, 0.08f, 1.3f), Vec3(0, roof + 0.5f, z - 0.35f), -35.0f, l.detail);
    s.TiltedBox(Vec3(0.08f, 0.08f, 1.2f), Vec3(0, roof + 0.95f, z - 0.3f), 35.0f, l.detail);
    s.Box(Vec3(1.7f, 0.06f, 0.18f), Vec3(0, roof + 1.2f, z - 0.75f), l.detail);
}

/// A steam locomotive with its own bunker: boiler, smokebox, chimney, dome, cab, big wheels.
void Steam(Shell& s, const Livery& l, bool tank, bool streamlined) {
    Underframe(s, l, false);
    s.Box(Vec3(kWidth, 0.12f, LocomotiveLooks::kCarLength - 0.3f), Vec3(0, 1.25f, 0), l.trim);
    // These wheels belong to the shell mesh and cannot turn by themselves. With centres at 0.8 and
    // a radius of 0.78 they end 0.02 above the rails.
    for (float z : {3.0f, 1.45f, -0.1f}) {
        for (float x : {-1.05f, 1.05f}) {
            s.Cylinder(0.78f, 0.16f, 0, Vec3(x, 0.8f, z), l.trim, 20);
            // Moved out by 4 percent so that the hub ends at about 1.19, beyond the wheel's face
            // at 1.13.
            s.Cylinder(0.2f, 0.2f, 0, Vec3(x * 1.04f, 0.8f, z), kSteel, 8);
        }
    }
    // Centred on the middle wheel, the rod spans -0.25 to 3.15 and so passes all three wheel
    // centres; it has to move with them.
    s.Mirror(Vec3(0.08f, 0.12f, 3.4f), 1.17f, 0.75f, 1.45f, kSteel);
    if (streamlined) {
        s.Box(Vec3(kWidth - 0.1f, 2.0f, 6.0f), Vec3(0, 2.3f, 0.6f), l.body);
        // Centred on the casing's front face at 3.6 with the same half width and half height, 1.3
        // and 1.0, so the nose does not stand out beyond the casing's sides or top.
        s.Ellipsoid(Vec3(1.3f, 1.0f, 1.9f), Vec3(0, 2.3f, 3.6f), l.body);
        s.Mirror(Vec3(0.06f, 0.9f, 6.6f), 1.32f, 1.05f, 0.9f, l.body);
        s.Box(Vec3(kWidth, 0.14f, 7.6f), Vec3(0, 1.8f, 0.4f), l.detail);
        s.Cylinder(0.25f, 0.3f, 1, Vec3(0, 3.35f, 2.6f), kIron, 12);
    } else {
        // The boiler's front end, boilerZ plus half its length, is at 4.0 for the tank engine and
        // 4.1 otherwise. Smokebox, door and chimney are measured from it and follow when either
        // value changes.
        const float boilerLength = tank ? 4.4f : 5.6f;
        const float boilerZ = tank ? 1.8f : 1.3f;
        s.Cylinder(0.85f, boilerLength, 2, Vec3(0, 2.25f, boilerZ), l.body, 20);
        s.Cylinder(0.9f, 0.8f, 2, Vec3(0, 2.25f, boilerZ + 0.5f * boilerLength + 0.1f), kIron, 20);
        s.Cylinder(0.6f, 0.08f, 2, Vec3(0, 2.25f, boilerZ + 0.5f * boilerLength + 0.52f), kSteel, 16);
        s.Cylinder(0.22f, 0.9f, 1, Vec3(0, 3.4f, boilerZ + 0.5f * boilerLength - 0.4f), kIron, 12);
        s.Cone(0.24f, 0.34f, 0.25f, Vec3(0, 3.9f, boilerZ + 0.5f * boilerLength - 0.4f), kIron);
        s.Ellipsoid(Vec3(0.4f, 0.42f, 0.45f), Vec3(0, 3.05f, boilerZ - 0.2f), l.detail);
        // Fractions of the boiler's length from its middle: 0.1 lands at 1.86 on the long boiler
        // and at 2.24 on the short one.
        for (float ring : {-0.3f, 0.1f, 0.5f}) {
            s.Cylinder(0.87f, 0.06f, 2, Vec3(0, 2.25f, boilerZ + ring * boilerLength), l.detail, 20);
        }
        // The positive angle tips the front edge down towards the rails.
        s.TiltedBox(Vec3(2.2f, 0.08f, 1.0f), Vec3(0, 0.5f, kHalf - 0.1f), 40.0f, l.trim);
        if (tank) s.Mirror(Vec3(0.5f, 1.2f, 3.6f), 1.05f, 2.0f, 1.8f, l.body);
    }
    // Cab and bunker at the back.
    s.Box(Vec3(kWidth - 0.1f, 2.2f, 2.1f), Vec3(0, 2.45f, -2.1f), l.body);
    // The cab wall is at 1.3, so panes centred at 1.32 are sunk into it and still stand out by
    // about 0.045. The other cabs that are 0.1 narrower than the car use the same offset.
    s.Mirror(Vec3(0.05f, 0.7f, 0.8f), kWidth * 0.5f - 0.03f, 2.9f, -2.0f, kGlass);
    s.Box(Vec3(kWidth + 0.1f, 0.16f, 2.5f), Vec3(0, 3.62f, -2.1f), l.roof);
    s.Box(Vec3(kWidth - 0.2f, 1.7f, 1.5f), Vec3(0, 2.15f, -4.0f), l.body);
    s.Box(Vec3(kWidth - 0.5f, 0.35f, 1.3f), Vec3(0, 3.1f, -4.0f), kIron);
    s.Mirror(Vec3(0.06f, 0.12f, 7.5f), kWidth * 0.5f, 1.45f, 0.0f, l.detail);
    Headlamps(s, 1.6f, kHalf - 0.2f);
}

/// A road-switcher diesel: narrow long hood, cab, short hood, walkways and handrails.
void DieselHood(Shell& s, const Livery& l) {
    Underframe(s, l);
    s.Box(Vec3(kWidth, 0.12f, LocomotiveLooks::kCarLength - 0.2f), Vec3(0, 1.24f, 0), l.trim);
    s.Box(Vec3(1.8f, 2.0f, 5.2f), Vec3(0, 2.3f, -1.8f), l.body);
    // Trim is 0.02 larger than the body it wraps. At equal sizes the two surfaces would coincide
    // and flicker.
    s.Box(Vec3(1.82f, 0.35f, 5.22f), Vec3(0, 1.55f, -1.8f), l.trim);
    for (float z : {-3.4f, -1.8f}) s.Cylinder(0.42f, 0.12f, 1, Vec3(0, 3.33f, z), kIron, 16);
    s.Box(Vec3(0.3f, 0.5f, 0.4f), Vec3(0, 3.5f, -0.6f), kIron);
    s.Box(Vec3(kWidth - 0.1f, 2.3f, 2.0f), Vec3(0, 2.45f, 1.75f), l.body);
    s.Box(Vec3(kWidth - 0.08f, 0.4f, 2.02f), Vec3(0, 1.55f, 1.75f), l.trim);
    // The cab's front wall is at 1.75 + 1.0 = 2.75, so the pane is half sunk into it and shows
    // outside.
    s.Box(Vec3(kWidth - 0.3f, 0.7f, 0.05f), Vec3(0, 3.0f, 2.76f), kGlass);
    s.Mirror(Vec3(0.05f, 0.7f, 1.2f), kWidth * 0.5f - 0.03f, 3.0f, 1.75f, kGlass);
    s.Box(Vec3(kWidth + 0.1f, 0.14f, 2.2f), Vec3(0, 3.66f, 1.75f), l.roof);
    s.Box(Vec3(1.8f, 1.5f, 1.5f), Vec3(0, 2.05f, 3.6f), l.body);
    s.Box(Vec3(1.82f, 0.3f, 1.52f), Vec3(0, 1.5f, 3.6f), l.trim);
    s.Mirror(Vec3(0.04f, 0.04f, 8.8f), 1.3f, 2.1f, 0.0f, l.detail);
    Headlamps(s, 2.5f, 4.37f);
}

/// A full-width diesel cab unit with a rounded nose.
void DieselCab(Shell& s, const Livery& l) {
    Underframe(s, l);
    s.Box(Vec3(kWidth, 2.5f, 7.4f), Vec3(0, 2.4f, -1.0f), l.body);
    // The body's front face is at 2.7, so the rear half of the ellipsoid is hidden and the front
    // half forms the nose, reaching 4.5.
    s.Ellipsoid(Vec3(kWidth * 0.5f, 1.25f, 1.8f), Vec3(0, 2.4f, 2.7f), l.body);
    s.Box(Vec3(kWidth + 0.02f, 0.5f, 7.4f), Vec3(0, 1.9f, -1.0f), l.trim);
    // Carries the trim band on around the nose. It lies 0.5 below the nose's middle, where the
    // nose is already narrower, so 0.01 of extra width keeps it outside.
    s.Ellipsoid(Vec3(kWidth * 0.5f + 0.01f, 0.26f, 1.82f), Vec3(0, 1.9f, 2.7f), l.trim);
    s.TiltedBox(Vec3(2.0f, 0.55f, 0.1f), Vec3(0, 3.15f, 3.05f), -35.0f, kGlass);
    s.Ellipsoid(Vec3(kWidth * 0.5f - 0.05f, 0.35f, 3.6f), Vec3(0, 3.6f, -1.2f), l.roof);
    for (float z : {-4.0f, -2.7f, -1.4f}) s.Mirror(Vec3(0.04f, 0.45f, 0.9f), kWidth * 0.5f, 2.9f, z, kGlass);
    s.Cylinder(0.3f, 0.14f, 2, Vec3(0, 2.5f, 4.45f), kLamp, 12);
}

/// A box-cab electric with cabs at both ends and two pantographs.
void ElectricBox(Shell& s, const Livery& l, bool twoPantographs, bool slopedEnds) {
    Underframe(s, l);
    // Sloped ends need room for their tilted panels, so the box stops at 4.0 from the centre
    // instead of 4.75.
    const float length = slopedEnds ? 8.0f : LocomotiveLooks::kCarLength - 0.1f;
    s.Box(Vec3(kWidth, 2.6f, length), Vec3(0, 2.45f, 0), l.body);
    s.Box(Vec3(kWidth + 0.02f, 0.45f, length), Vec3(0, 1.55f, 0), l.trim);
    s.Box(Vec3(kWidth + 0.02f, 0.12f, length), Vec3(0, 2.5f, 0), l.detail);
    for (float sign : {-1.0f, 1.0f}) {
        if (slopedEnds) {
            // Multiplying the angle by `sign` leans the top towards the car's middle at both ends.
            // The windscreen needs the same angle to lie flat on the panel.
            s.TiltedBox(Vec3(kWidth - 0.02f, 2.2f, 0.9f), Vec3(0, 2.25f, sign * (0.5f * length + 0.25f)),
                        sign * -18.0f, l.body);
            s.TiltedBox(Vec3(kWidth - 0.4f, 0.75f, 0.08f), Vec3(0, 3.0f, sign * (0.5f * length + 0.47f)),
                        sign * -18.0f, kGlass);
        } else {
            s.Box(Vec3(kWidth - 0.4f, 0.75f, 0.05f), Vec3(0, 3.05f, sign * (0.5f * length + 0.03f)), kGlass);
        }
        s.Mirror(Vec3(0.05f, 0.65f, 0.8f), kWidth * 0.5f, 3.0f, sign * (0.5f * length - 0.8f), kGlass);
    }
    for (float z : {-1.6f, 0.0f, 1.6f}) s.Mirror(Vec3(0.04f, 0.5f, 0.8f), kWidth * 0.5f, 2.95f, z, l.trim);
    // The top of the body, 2.45 + 2.6 / 2. The roof equipment is measured from it, so it must
    // change with the body's height or centre.
    const float roof = 3.75f;
    s.Box(Vec3(kWidth - 0.6f, 0.12f, length - 1.0f), Vec3(0, roof + 0.02f, 0), l.roof);
    Pantograph(s, 2.4f, roof, l);
    if (twoPantographs) Pantograph(s, -2.4f, roof, l);
    s.Box(Vec3(0.8f, 0.3f, 1.8f), Vec3(0, roof + 0.15f, 0), kSteel);
    Headlamps(s, 1.9f, slopedEnds ? 0.5f * length + 0.62f : 0.5f * length + 0.02f);
}

/// A high-speed power car: long tapered nose, wrap-round windscreen, skirts.
void HighSpeed(Shell& s, const Livery& l) {
    Underframe(s, l);
    s.Box(Vec3(kWidth, 2.5f, 5.4f), Vec3(0, 2.35f, -2.0f), l.body);
    // Centred on the body's front face at 0.7, the nose runs out to 4.7. The glass and trim
    // ellipsoids below pass through it and show only where they come out of its surface.
    s.Ellipsoid(Vec3(kWidth * 0.5f, 1.25f, 4.0f), Vec3(0, 2.35f, 0.7f), l.body);
    s.Ellipsoid(Vec3(kWidth * 0.5f - 0.25f, 0.55f, 1.6f), Vec3(0, 3.0f, 1.9f), kGlass);
    s.Box(Vec3(kWidth + 0.02f, 0.3f, 5.4f), Vec3(0, 2.0f, -2.0f), l.trim);
    s.Ellipsoid(Vec3(kWidth * 0.5f + 0.01f, 0.16f, 3.9f), Vec3(0, 2.0f, 0.7f), l.trim);
    s.Mirror(Vec3(0.06f, 0.7f, 8.6f), kWidth * 0.5f - 0.05f, 1.2f, 0.0f, l.body);
    s.Box(Vec3(kWidth - 0.6f, 0.1f, 3.0f), Vec3(0, 3.62f, -2.4f), l.roof);
    // Stands over the straight part of the body, behind the point where the roofline starts to
    // fall.
    Pantograph(s, -3.0f, 3.6f, l);
    for (float x : {-0.7f, 0.7f}) s.Cylinder(0.12f, 0.1f, 2, Vec3(x, 1.75f, 4.55f), kLamp, 10);
}

/// A small shunter: low hood, off-centre cab, warning stripes on the ends.
void Shunter(Shell& s, const Livery& l) {
    Underframe(s, l);
    s.Box(Vec3(kWidth, 0.12f, LocomotiveLooks::kCarLength - 0.2f), Vec3(0, 1.24f, 0), l.trim);
    s.Box(Vec3(2.0f, 1.6f, 5.4f), Vec3(0, 2.1f, 1.4f), l.body);
    s.Cylinder(0.14f, 0.8f, 1, Vec3(0.4f, 3.2f, 2.6f), kIron, 10);
    s.Box(Vec3(kWidth - 0.1f, 2.5f, 2.6f), Vec3(0, 2.55f, -2.7f), l.body);
    // Looks forward over the hood from the cab's front wall at -2.7 + 1.3 = -1.4.
    s.Box(Vec3(kWidth - 0.3f, 0.8f, 0.05f), Vec3(0, 3.2f, -1.38f), kGlass);
    s.Mirror(Vec3(0.05f, 0.8f, 1.6f), kWidth * 0.5f - 0.03f, 3.2f, -2.7f, kGlass);
    s.Box(Vec3(kWidth + 0.1f, 0.14f, 2.9f), Vec3(0, 3.85f, -2.7f), l.roof);
    for (float sign : {-1.0f, 1.0f}) {
        // Blocks stand at x = -0.9, -0.3, 0.3 and 0.9, alternating detail colour and iron.
        for (int i = 0; i < 4; ++i) {
            s.TiltedBox(Vec3(0.3f, 0.28f, 0.05f), Vec3(-0.9f + 0.6f * i, 1.0f, sign * (kHalf + 0.2f)), 0.0f,
                        i % 2 == 0 ? l.detail : kIron);
        }
    }
    Headlamps(s, 1.6f, 4.12f);
}

// Runs one glass box through the whole coach and divides it with strips in the coach colour. With
// `half` = 4.7 the glass spans -3.4 to 3.4 and the strips fall at -2.8, -1.45, -0.1, 1.25 and 2.6;
// the next, 3.95, is past the limit of 2.9. Widths must grow from body to glass to strips, or the
// later parts disappear inside the earlier ones.
void AddWindows(Shell& s, const Livery& l, float half) {
    s.Box(Vec3(kWidth + 0.02f, 0.75f, 2 * half - 2.6f), Vec3(0, 2.85f, 0), kGlass);
    for (float z = -half + 1.9f; z <= half - 1.8f; z += 1.35f) {
        s.Box(Vec3(kWidth + 0.04f, 0.77f, 0.22f), Vec3(0, 2.85f, z), l.coach);
    }
    s.Box(Vec3(kWidth + 0.03f, 0.16f, 2 * half - 0.2f), Vec3(0, 2.3f, 0), l.coachTrim);
    s.Box(Vec3(kWidth + 0.03f, 0.1f, 2 * half - 0.2f), Vec3(0, 3.35f, 0), l.coachTrim);
}

}  // namespace

// An index out of range gives the general name. Raising kCount needs a new entry here too: a
// missing one would be a null pointer, which cannot become a string.
std::string LocomotiveLooks::Name(int index) {
    static const char* kNames[kCount] = {"Black Prince", "Prairie Hauler", "Blue Arrow",    "Silver Bullet", "Little Pug",
                                         "Green Goddess", "Red Chief",     "Alpine Express", "Mallard Blue"};
    return index >= 0 && index < kCount ? kNames[index] : "Locomotive";
}

// Each entry follows the field order of Livery. An index out of range gets the first livery.
Livery LocomotiveLooks::LiveryOf(int index) {
    static const Livery kLiveries[kCount] = {
        // steam: black and red, maroon coaches
        {{0.13f, 0.13f, 0.14f, 1}, {0.72f, 0.12f, 0.09f, 1}, {0.20f, 0.20f, 0.21f, 1}, {0.85f, 0.66f, 0.26f, 1},
         {0.50f, 0.11f, 0.12f, 1}, {0.93f, 0.84f, 0.62f, 1}},
        // hood diesel: yellow and green
        {{0.96f, 0.74f, 0.12f, 1}, {0.10f, 0.42f, 0.24f, 1}, {0.22f, 0.22f, 0.22f, 1}, {0.95f, 0.95f, 0.95f, 1},
         {0.12f, 0.45f, 0.27f, 1}, {0.97f, 0.80f, 0.20f, 1}},
        // electric: blue and white
        {{0.11f, 0.33f, 0.72f, 1}, {0.93f, 0.94f, 0.96f, 1}, {0.45f, 0.47f, 0.50f, 1}, {0.80f, 0.80f, 0.82f, 1},
         {0.16f, 0.38f, 0.75f, 1}, {0.95f, 0.95f, 0.97f, 1}},
        // high speed: white with red
        {{0.95f, 0.95f, 0.96f, 1}, {0.86f, 0.10f, 0.14f, 1}, {0.60f, 0.62f, 0.65f, 1}, {0.75f, 0.75f, 0.78f, 1},
         {0.94f, 0.94f, 0.95f, 1}, {0.86f, 0.10f, 0.14f, 1}},
        // shunter: orange with black and yellow stripes
        {{0.95f, 0.45f, 0.10f, 1}, {0.18f, 0.18f, 0.19f, 1}, {0.25f, 0.25f, 0.26f, 1}, {0.98f, 0.85f, 0.10f, 1},
         {0.85f, 0.50f, 0.18f, 1}, {0.20f, 0.20f, 0.20f, 1}},
        // tank engine: green with brass
        {{0.12f, 0.45f, 0.22f, 1}, {0.10f, 0.10f, 0.11f, 1}, {0.18f, 0.18f, 0.19f, 1}, {0.90f, 0.70f, 0.25f, 1},
         {0.14f, 0.42f, 0.22f, 1}, {0.90f, 0.78f, 0.45f, 1}},
        // cab diesel: red and silver
        {{0.80f, 0.12f, 0.10f, 1}, {0.78f, 0.79f, 0.82f, 1}, {0.70f, 0.71f, 0.74f, 1}, {0.90f, 0.80f, 0.20f, 1},
         {0.76f, 0.77f, 0.80f, 1}, {0.80f, 0.12f, 0.10f, 1}},
        // modern electric: red and dark grey
        {{0.78f, 0.08f, 0.12f, 1}, {0.22f, 0.23f, 0.26f, 1}, {0.40f, 0.41f, 0.44f, 1}, {0.80f, 0.80f, 0.82f, 1},
         {0.80f, 0.80f, 0.84f, 1}, {0.78f, 0.08f, 0.12f, 1}},
        // streamlined steam: garter blue with red wheels
        {{0.12f, 0.30f, 0.55f, 1}, {0.70f, 0.10f, 0.10f, 1}, {0.15f, 0.15f, 0.16f, 1}, {0.85f, 0.85f, 0.86f, 1},
         {0.55f, 0.35f, 0.20f, 1}, {0.93f, 0.86f, 0.70f, 1}},
    };
    return kLiveries[index >= 0 && index < kCount ? index : 0];
}

// Index 8 has no case of its own and arrives through the default, as does an index out of range,
// which then wears livery 0. A tenth locomotive needs its own case or it takes the streamlined
// shape.
MeshPtr LocomotiveLooks::Locomotive(int index) {
    const Livery l = LiveryOf(index);
    Shell s;
    switch (index) {
        case 0: Steam(s, l, false, false); break;
        case 1: DieselHood(s, l); break;
        case 2: ElectricBox(s, l, true, false); break;
        case 3: HighSpeed(s, l); break;
        case 4: Shunter(s, l); break;
        case 5: Steam(s, l, true, false); break;
        case 6: DieselCab(s, l); break;
        case 7: ElectricBox(s, l, false, true); break;
        default: Steam(s, l, false, true); break;
    }
    return s.Build();
}

MeshPtr LocomotiveLooks::Coach(int index) {
    const Livery l = LiveryOf(index);
    Shell s;
    Underframe(s, l);
    const float half = kHalf - 0.1f;
    s.Box(Vec3(kWidth, 2.55f, 2 * half), Vec3(0, 2.45f, 0), l.coach);
    // The body's top is at 3.725, so about the upper half of the ellipsoid shows as a domed roof,
    // up to 4.02.
    s.Ellipsoid(Vec3(kWidth * 0.5f, 0.32f, half), Vec3(0, 3.7f, 0), l.roof);
    AddWindows(s, l, half);
    // Shifted 0.1 outwards, each gangway spans 4.65 to 4.95: partly sunk in the body, and 0.3
    // clear of the next coach's at a spacing of 10.2.
    for (float z : {-half, half}) s.Box(Vec3(1.2f, 2.2f, 0.3f), Vec3(0, 2.3f, z + (z > 0 ? 0.1f : -0.1f)), kIron);
    return s.Build();
}

// Parts are centred at kBodyCentreHeight because Place subtracts it again, which leaves the mesh's
// origin on the axle. The bar is thicker than the disc and shows on both faces, so turning can be
// seen.
MeshPtr LocomotiveLooks::Wheel(float radius) {
    Shell s;
    s.Cylinder(radius, 0.14f, 0, Vec3(0, kBodyCentreHeight, 0), kIron, 16);
    s.Cylinder(radius * 0.45f, 0.18f, 0, Vec3(0, kBodyCentreHeight, 0), kSteel, 10);
    s.Box(Vec3(0.16f, radius * 1.6f, 0.1f), Vec3(0, kBodyCentreHeight, 0), kSteel);
    return s.Build();
}

// The new object gets no position of its own, so `parent` must sit at the body's centre height for
// the shell to stand right above the rails.
engine::GameObject* LocomotiveLooks::AddShell(engine::Scene& scene, engine::GameObject* parent, MeshPtr mesh) {
    engine::GameObject* g = scene.CreateObject("Shell", parent);
    auto* r = g->AddComponent<engine::MeshRenderer>(std::move(mesh), kit::Paint());
    r->SetCastsBlobShadow(true);
    r->SetBlobShadowDrop(0.6f);
    return g;
}

// Car 0 is the locomotive, so 0 coaches still gives one; a negative count leaves the root empty.
engine::GameObject* LocomotiveLooks::BuildModel(engine::Scene& scene, engine::GameObject* parent, int index,
                                                int coaches, const std::string& name) {
    engine::GameObject* root = scene.CreateObject(name, parent);
    // The wheels are the ones the locomotive drives on: its size, its axles.
    const LocomotiveTuning tuning = TuningOf(index);
    // One mesh serves all the wheels, so the coaches' wheels take the locomotive's radius too.
    const MeshPtr wheel = Wheel(tuning.wheelRadius);
    for (int car = 0; car <= coaches; ++car) {
        engine::GameObject* body = scene.CreateObject(car == 0 ? "Locomotive" : "Coach" + std::to_string(car), root);
        // The second coach, for example, stands at z = -2 * (9.6 + 0.6) = -20.4.
        body->GetTransform().SetLocalPosition(
            Vec3(0.0f, kBodyCentreHeight, -static_cast<float>(car) * (kCarLength + kCarGap)));
        AddShell(scene, body, car == 0 ? Locomotive(index) : Coach(index));
        for (float z : AxlePositions(kAxleOffset, car == 0 ? tuning.drivenAxles : 2)) {
            for (float x : {-kWheelOffsetX, kWheelOffsetX}) {
                engine::GameObject* w = scene.CreateObject("Wheel", body);
                // The car's origin is 0.9 above the rails; subtracting that puts the axle one
                // radius above them. A radius of 0.4 gives -0.5, and the tread just touches the
                // rail.
                w->GetTransform().SetLocalPosition(Vec3(x, tuning.wheelRadius - kBodyCentreHeight, z));
                w->AddComponent<engine::MeshRenderer>(wheel, kit::Paint());
            }
        }
    }
    return root;
}

// The origin is the middle of the panel, as in Wheel. The glass is 0.01 thicker than the panel, so
// a single box shows on both faces.
MeshPtr LocomotiveLooks::DoorPanel() {
    Shell s;
    s.Box(Vec3(0.05f, 2.1f, 0.95f), Vec3(0, kBodyCentreHeight, 0), Vec4(0.25f, 0.26f, 0.28f, 1));
    s.Box(Vec3(0.06f, 0.7f, 0.6f), Vec3(0, kBodyCentreHeight + 0.45f, 0), kGlass);
    return s.Build();
}

}  // namespace game
