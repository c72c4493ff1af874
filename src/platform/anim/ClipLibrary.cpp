/*
 * Builds keyframed clips in code from a few distances, angles and durations. Each builder creates
 * a new clip with its wrap mode, adds tracks addressed by child path, and sets the length to the
 * time of the last keys. The looping clips end on the values they begin with, so the wrap shows no
 * jump. Nothing is kept between calls; the caller gets shared ownership of the clip.
 */
#include "platform/anim/ClipLibrary.h"

namespace engine {

namespace {

std::shared_ptr<AnimationClip> Slide(const std::vector<ClipLibrary::DoorPanel>& panels, double seconds,
                                     std::string name, bool opening) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), WrapMode::Once);
    for (const ClipLibrary::DoorPanel& p : panels) {
        const Vec3 from = opening ? p.closed : p.open;
        const Vec3 to = opening ? p.open : p.closed;
        clip->AddTrack(p.path, TrackProperty::Position, {{0.0, from}, {seconds, to}}, Interpolation::EaseInOut);
    }
    clip->SetLength(seconds);
    return clip;
}

/// A limb swinging about its x axis: forward, back, forward over one stride.
void AddSwing(AnimationClip& clip, const std::string& path, float degrees, double stride) {
    // ClipPlayer takes an empty path to mean the animated object itself, so a limb the rig lacks
    // must be skipped or the whole figure would swing.
    if (path.empty()) return;
    clip.AddTrack(path, TrackProperty::Rotation,
                  {{0.0, Vec3(degrees, 0, 0)}, {stride / 2.0, Vec3(-degrees, 0, 0)}, {stride, Vec3(degrees, 0, 0)}},
                  Interpolation::EaseInOut);
}

// Holds a limb at zero rotation. The constant track matters when a walk fades into this clip:
// without it the limb would blend towards the pose it had when the fade began, which may be
// mid-swing.
void AddRest(AnimationClip& clip, const std::string& path, double length) {
    if (path.empty()) return;
    clip.AddTrack(path, TrackProperty::Rotation, {{0.0, Vec3(0)}, {length, Vec3(0)}});
}

}  // namespace

std::shared_ptr<AnimationClip> ClipLibrary::DoorOpen(const std::vector<DoorPanel>& panels, double seconds,
                                                     std::string name) {
    return Slide(panels, seconds, std::move(name), true);
}

std::shared_ptr<AnimationClip> ClipLibrary::DoorClose(const std::vector<DoorPanel>& panels, double seconds,
                                                      std::string name) {
    return Slide(panels, seconds, std::move(name), false);
}

std::shared_ptr<AnimationClip> ClipLibrary::Walk(const WalkRig& rig, std::string name) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), WrapMode::Loop);
    const double s = rig.stride;
    AddSwing(*clip, rig.leftLeg, rig.legSwing, s);
    // The opposite sign puts this leg half a stride behind the left one: with the defaults the
    // left goes 28, -28, 28 degrees at 0, 0.45 and 0.9 seconds while the right goes -28, 28, -28.
    // Each arm shares the sign of the leg on the other side.
    AddSwing(*clip, rig.rightLeg, -rig.legSwing, s);
    AddSwing(*clip, rig.leftArm, -rig.armSwing, s);
    AddSwing(*clip, rig.rightArm, rig.armSwing, s);
    if (!rig.body.empty()) {
        // The body is highest at a quarter and three quarters of the stride, midway between the
        // limbs' extremes, and back at rest when they are fully swung.
        const Vec3 up = rig.bodyRest + Vec3(0, rig.bob, 0);
        clip->AddTrack(rig.body, TrackProperty::Position,
                       {{0.0, rig.bodyRest}, {s / 4, up}, {s / 2, rig.bodyRest}, {3 * s / 4, up}, {s, rig.bodyRest}},
                       Interpolation::EaseInOut);
    }
    clip->SetLength(s);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Idle(const WalkRig& rig, std::string name) {
    constexpr double kBreath = 2.4;
    auto clip = std::make_shared<AnimationClip>(std::move(name), WrapMode::Loop);
    for (const std::string* limb : {&rig.leftLeg, &rig.rightLeg, &rig.leftArm, &rig.rightArm}) {
        AddRest(*clip, *limb, kBreath);
    }
    if (!rig.body.empty()) {
        // Keeps the body at its rest position, so a fade from the walk also settles the bob.
        clip->AddTrack(rig.body, TrackProperty::Position, {{0.0, rig.bodyRest}, {kBreath, rig.bodyRest}});
        clip->AddTrack(rig.body, TrackProperty::Scale,
                       {{0.0, Vec3(1)}, {kBreath / 2, Vec3(1.0f, 1.015f, 1.0f)}, {kBreath, Vec3(1)}},
                       Interpolation::EaseInOut);
    }
    clip->SetLength(kBreath);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Pulse(float scale, double period, std::string name) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), WrapMode::Loop);
    // The empty path targets the object itself. With the defaults its scale goes from 1 to 1.1 at
    // 0.4 seconds and back to 1 at 0.8.
    clip->AddTrack("", TrackProperty::Scale, {{0.0, Vec3(1)}, {period / 2, Vec3(scale)}, {period, Vec3(1)}},
                   Interpolation::EaseInOut);
    clip->SetLength(period);
    return clip;
}

}  // namespace engine
