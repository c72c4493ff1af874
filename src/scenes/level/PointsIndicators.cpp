/*
 * Sets up the choice of direction at junctions: one TurnChoice component is wired to the buttons
 * and lever already in the scene and to the arrows of newly built boards beside the main line. The
 * interface has to be built before BuildTurnChoice runs, since its parts are looked up by name
 * just once. Parts that are not found stay null and do not stop the build.
 */
#include "scenes/level/PointsIndicators.h"

#include <algorithm>
#include <string>

#include "level/TurnChoice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/kit/Paint.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

/// A dark board on a post with an arrow on its face towards the coming driver; returns the arrow.
engine::Transform* AddIndicator(engine::Scene& scene, GameObject* parent, const TrackPath& line, float at, bool right,
                                const std::string& name) {
    GameObject* board = scene.CreateObject(name, parent);
    const TrackPose pose = line.PoseAt(at);
    // The board stands 3.4 m out on the side of the branch, upright even where the line climbs.
    board->GetTransform().SetPositionAndRotation(line.Beside(at, (right ? 1.0f : -1.0f) * 3.4f, 0.0f), pose.Upright());
    board->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Merge({
            {MeshBuilder::Cylinder(0.09f, 3.4f, 8), kit::At(Vec3(0, 1.7f, 0)), Vec4(0.30f, 0.32f, 0.36f, 1.0f)},
            {MeshBuilder::Box(Vec3(1.5f, 1.5f, 0.12f)), kit::At(Vec3(0, 3.6f, 0)), Vec4(0.10f, 0.12f, 0.16f, 1.0f)},
        }),
        kit::Paint());
    // The arrow lies on the board's face that looks back along the line.
    GameObject* arrow = scene.CreateObject("Arrow", board);
    // The board's face is at -0.06 m and the arrow is 0.04 m thick, so this depth leaves 1 cm
    // between them and keeps the arrow from sinking into the board.
    arrow->GetTransform().SetLocalPosition(Vec3(0.0f, 3.6f, -0.09f));
    // Unlit, so the arrow keeps its full colour in shade. The mesh points straight up; its two
    // slanted strokes meet above the shaft.
    const auto glow = engine::Material::Unlit(Vec4(1.0f, 0.72f, 0.15f, 1.0f));
    const engine::Mat4 one(1.0f);
    arrow->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Merge({
            {MeshBuilder::Box(Vec3(0.22f, 0.8f, 0.04f)), glm::translate(one, Vec3(0, -0.15f, 0)), Vec4(1.0f)},
            {MeshBuilder::Box(Vec3(0.2f, 0.55f, 0.04f)),
             glm::rotate(glm::translate(one, Vec3(-0.17f, 0.2f, 0)), glm::radians(-45.0f), Vec3(0, 0, 1)), Vec4(1.0f)},
            {MeshBuilder::Box(Vec3(0.2f, 0.55f, 0.04f)),
             glm::rotate(glm::translate(one, Vec3(0.17f, 0.2f, 0)), glm::radians(45.0f), Vec3(0, 0, 1)), Vec4(1.0f)},
        }),
        glow);
    return &arrow->GetTransform();
}

/// The coloured face of a button: its "Background" picture.
engine::Image* ButtonFace(engine::Scene& scene, const char* name) {
    // The search includes inactive objects, because a button may be hidden while the level is
    // being built.
    GameObject* g = scene.FindIncludingInactive(name);
    engine::Transform* face = g != nullptr ? g->GetTransform().Find("Background") : nullptr;
    return face != nullptr ? face->GetGameObject().GetComponent<engine::Image>() : nullptr;
}

}  // namespace

TurnChoice* BuildTurnChoice(engine::Scene& scene, const TrackPath& mainLine, const std::vector<JunctionRoute>& junctions) {
    auto* choice = scene.CreateObject("TurnChoice")->AddComponent<TurnChoice>();
    // The order is left, none, right, and a place is kept even for a button that is missing.
    choice->buttons = {ButtonFace(scene, "TurnLeftBtn"), ButtonFace(scene, "TurnNoneBtn"), ButtonFace(scene, "TurnRightBtn")};
    if (GameObject* lever = scene.FindIncludingInactive("TurnLever")) choice->lever = lever->GetComponent<engine::Scrollbar>();
    GameObject* boards = scene.CreateObject("PointsIndicators");
    for (const JunctionRoute& j : junctions) {
        // Junctions without an indicator add no entry, so an arrow's index counts the boards and
        // not the junctions: if the second of three has none, the third one's arrow is at index 1.
        if (!j.indicator) continue;
        // The board comes 25 m before the junction's volume but never before the start of the
        // line: 100 m gives 75 m, and 10 m gives 0.
        const float at = std::max(0.0f, j.volumeFrom - 25.0f);
        choice->arrows.push_back(AddIndicator(scene, boards, mainLine, at, j.right, j.name + "_Indicator"));
    }
    return choice;
}

}  // namespace game
