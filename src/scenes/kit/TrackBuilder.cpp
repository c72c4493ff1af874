/*
 * Turns track centre lines into static colliders: guide walls, decks, aprons, trigger boxes and
 * junctions. Walls and beds both go through one run-merging pass, which joins chords of equal
 * heading and grade and hands each run to a callback that sizes and places its boxes; the boxes
 * then go to a single compound collider. A junction is built from the same pieces, each line being
 * cut into a part near the switch, which is turned on and off, and a rest that stays on. Its state
 * changes only by enabling and disabling those colliders, so no geometry is rebuilt when a train
 * is routed.
 */
#include "scenes/kit/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/PlaneCollider.h"

namespace game {

using engine::Vec3;

void Junction::SetBranch(bool branch) {
    // Enable first, then disable, so that a train never sees both lines open.
    if (branch) {
        branchSwitch->SetEnabled(true);
        throughSwitch->SetEnabled(false);
    } else {
        throughSwitch->SetEnabled(true);
        branchSwitch->SetEnabled(false);
    }
    // Decks are optional and may be null on a level line, but both switch walls must exist, as
    // they are used above without a check.
    if (throughSwitchDeck != nullptr) throughSwitchDeck->SetEnabled(!branch);
    if (branchSwitchDeck != nullptr) branchSwitchDeck->SetEnabled(branch);
}

engine::GameObject* AddTrackTrigger(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                    const std::string& tag, const TrackPath& path, float at, const engine::Vec3& size) {
    engine::GameObject* g = scene.CreateObject(name, parent);
    g->SetTag(tag);
    const TrackPose p = path.PoseAt(at);
    // The box is centred on its object, so it is raised by half its height to stand on the line: a
    // 3 m high trigger has its centre 1.5 m up.
    g->GetTransform().SetPositionAndRotation(p.position + engine::Vec3(0.0f, 0.5f * size.y, 0.0f), p.Rotation());
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return g;
}

TrackBuilder::TrackBuilder(engine::Scene& scene, RailProfile profile) : scene_(scene), profile_(profile) {}

engine::GameObject* TrackBuilder::RailBed(const std::string& name) {
    engine::GameObject* bed = scene_.CreateObject(name);
    bed->AddComponent<engine::PlaneCollider>()->SetFriction(profile_.bedFriction);
    return bed;
}

template <typename Fn>
void TrackBuilder::Runs(const TrackPath& path, size_t first, size_t last, Fn&& box) const {
    const auto& chords = path.Chords();
    // This clamp makes kToEnd work. If `first` is at or past the end, the loop does not run and
    // the caller ends up with a collider without boxes.
    last = std::min(last, chords.size());
    // Chords in line (straights of one grade) share one box, up to longestBox: a
    // wheel or shoe sliding along a wall catches on the seams between boxes.
    for (size_t i = first; i < last;) {
        size_t end = i + 1;
        float length = chords[i].length;
        // Each chord is compared with the first of its run, so tiny differences cannot add up to a
        // bend. The length is tested before a chord is added, so a run can pass longestBox by part
        // of a chord: with 30 m chords and a limit of 100 m it closes at 120 m.
        while (end < last && length < profile_.longestBox && std::fabs(chords[end].heading - chords[i].heading) < 1e-5f &&
               std::fabs(chords[end].grade - chords[i].grade) < 1e-6f) {
            length += chords[end++].length;
        }
        box(chords[i], length);
        i = end;
    }
}

engine::CompoundBoxCollider* TrackBuilder::GuideWalls(const TrackPath& path, const std::string& name, size_t first,
                                                      size_t last, engine::GameObject* parent) {
    engine::GameObject* g = scene_.CreateObject(name, parent);
    auto* walls = g->AddComponent<engine::CompoundBoxCollider>();
    walls->SetFriction(profile_.wallFriction);
    std::vector<engine::CompoundBoxCollider::Box> boxes;
    Runs(path, first, last, [&](const TrackChord& c, float length) {
        const Vec3 mid = c.start + c.Forward() * (0.5f * length) + Vec3(0.0f, 0.5f * profile_.wallHeight, 0.0f);
        // A run's length is measured across the ground, so a box on a grade must be longer to
        // reach its end: 100 m at a grade of 0.03 needs about 100.045 m. The overlap is added on
        // top of that.
        const float along = c.grade == 0.0f ? length : length * std::sqrt(1.0f + c.grade * c.grade);
        const Vec3 size(profile_.wallThickness, profile_.wallHeight, along + profile_.wallOverlap);
        for (float side : {-1.0f, 1.0f}) {
            boxes.push_back({mid + c.Right() * (side * profile_.wallOffset), size, c.Rotation()});
        }
    });
    walls->SetBoxes(std::move(boxes));
    return walls;
}

// Shared by Deck and Apron, which differ only in width and drop. With the default profile a deck's
// centre lies 0.5 m below the line, which puts its top at the rails' tops; an apron's lies 0.3 +
// 0.5 = 0.8 m below, which puts its top at 0.3 m below them.
engine::CompoundBoxCollider* TrackBuilder::Bed(const TrackPath& path, const std::string& name, size_t first,
                                               size_t last, engine::GameObject* parent, float width, float drop,
                                               float friction) {
    engine::GameObject* g = scene_.CreateObject(name, parent);
    auto* deck = g->AddComponent<engine::CompoundBoxCollider>();
    deck->SetFriction(friction);
    std::vector<engine::CompoundBoxCollider::Box> boxes;
    Runs(path, first, last, [&](const TrackChord& c, float length) {
        const engine::Quat rotation = c.Rotation();
        // The box's top face runs along the line: its centre lies half its depth below, square to the grade.
        const Vec3 mid = c.start + c.Forward() * (0.5f * length) +
                         rotation * Vec3(0.0f, -drop - 0.5f * profile_.deckDepth, 0.0f);
        const Vec3 size(width, profile_.deckDepth, length * std::sqrt(1.0f + c.grade * c.grade) + profile_.deckOverlap);
        boxes.push_back({mid, size, rotation});
    });
    deck->SetBoxes(std::move(boxes));
    return deck;
}

engine::CompoundBoxCollider* TrackBuilder::Deck(const TrackPath& path, const std::string& name, size_t first,
                                                size_t last, engine::GameObject* parent) {
    return Bed(path, name, first, last, parent, profile_.deckWidth, 0.0f, profile_.bedFriction);
}

engine::CompoundBoxCollider* TrackBuilder::Apron(const TrackPath& path, const std::string& name, size_t first,
                                                 size_t last, engine::GameObject* parent) {
    return Bed(path, name, first, last, parent, profile_.apronWidth, profile_.apronDrop, profile_.bedFriction);
}

Junction TrackBuilder::BuildJunction(const TrackPath& through, const TrackPath& branch, const std::string& name,
                                     bool deck) {
    // The lines need room for both walls of each plus a little air between them.
    const float apart = 2.0f * profile_.wallOffset + profile_.wallThickness + 0.2f;
    // Counts the chords of `line` from the start that end closer to `other` than `apart`, 1.8 m
    // with the default profile. It stops at the first end that is clear, so lines that meet again
    // further on are not noticed.
    auto zone = [apart](const TrackPath& line, const TrackPath& other) {
        size_t n = 0;
        while (n < line.Chords().size() && other.DistanceTo(line.Chords()[n].End()) < apart) ++n;
        // The chord that reaches the clear distance still starts too close, so it belongs to the
        // zone too. If the ends lie 0.5, 1.2 and 2.0 m from the other line, n is 2 and the zone
        // has 3 chords. The clamp covers lines that never get clear.
        return std::min(n + 1, line.Chords().size());
    };
    Junction j;
    // Each line is measured on its own, because the two may need a different number of chords to
    // get clear.
    const size_t throughZone = zone(through, branch);
    j.switchChords = zone(branch, through);
    j.throughSwitch = GuideWalls(through, name + "_Through", 0, throughZone);
    j.throughRest = GuideWalls(through, name + "_ThroughRest", throughZone);
    j.branchSwitch = GuideWalls(branch, name + "_Branch", 0, j.switchChords);
    j.branchRest = GuideWalls(branch, name + "_BranchRest", j.switchChords);
    if (deck) {
        // The through line's deck in the junction's reach is the caller's to leave out.
        j.throughSwitchDeck = Deck(through, name + "_ThroughDeck", 0, throughZone);
        j.throughRestDeck = Deck(through, name + "_ThroughRestDeck", throughZone);
        j.branchSwitchDeck = Deck(branch, name + "_BranchDeck", 0, j.switchChords);
        j.branchRestDeck = Deck(branch, name + "_BranchRestDeck", j.switchChords);
        j.branchApron = Apron(branch, name + "_Apron", j.switchChords);
    }
    // Leaves one route closed from the start: until this call nothing here has disabled either
    // line's walls, and they cross in the switch zone.
    j.SetBranch(false);
    return j;
}

}  // namespace game
