// The scene kit: locomotive models outside a driving level, track and stations
// laid by one function at any depth, and the screen vocabulary's buttons and card.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestScene.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "level/LocomotiveTuning.h"
#include "scenes/kit/Paint.h"
#include "scenes/kit/TrackLooks.h"

using namespace game;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// An engine with one empty scene loaded. The scene pointer belongs to the engine, so it must not
// be used after the KitScene is gone.
struct KitScene {
    KitScene() {
        engine.Scenes().Register("Kit", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Kit");
        scene = engine.Scenes().ActiveScene();
    }
    engine::Engine engine;
    engine::Scene* scene = nullptr;
};

// These are the mesh's own bounds, before the object's transform, so callers add any offset
// themselves. The object must carry a MeshRenderer with a mesh, as neither is checked.
const engine::Bounds& MeshBounds(const GameObject& g) {
    return g.GetComponent<engine::MeshRenderer>()->GetMesh()->GetBounds();
}

TEST(LocomotiveModel, EveryLocomotiveStandsOnItsWheelsWithItsCoachesBehind) {
    for (int index = 0; index < LocomotiveLooks::kCount; ++index) {
        // No coaches covers the bare locomotive, while three show that the spacing adds up along
        // the train.
        for (int coaches : {0, 3}) {
            SCOPED_TRACE(std::to_string(index) + " with " + std::to_string(coaches) + " coaches");
            KitScene k;
            GameObject* model = LocomotiveLooks::BuildModel(*k.scene, nullptr, index, coaches, "Exhibit");
            // Moving the root after building shows that the cars hang from it: each position
            // checked below includes this offset.
            model->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 5.0f));
            ASSERT_EQ(model->Name(), "Exhibit");
            ASSERT_EQ(model->GetTransform().ChildCount(), static_cast<size_t>(coaches + 1));
            for (int car = 0; car <= coaches; ++car) {
                const std::string name = car == 0 ? "Locomotive" : "Coach" + std::to_string(car);
                engine::Transform* body = model->GetTransform().Find(name);
                ASSERT_NE(body, nullptr) << name;
                // Cars trail towards -z, so the locomotive stays at 5 and the second coach sits
                // two car lengths and two gaps behind it.
                EXPECT_NEAR(body->Position().z, 5.0f - car * (LocomotiveLooks::kCarLength + LocomotiveLooks::kCarGap),
                            1e-4f);
                engine::Transform* shell = body->Find("Shell");
                ASSERT_NE(shell, nullptr);
                const engine::Bounds& b = MeshBounds(shell->GetGameObject());
                // Shells are built about the body's centre: nothing reaches below the rails.
                EXPECT_GE(b.min.y + LocomotiveLooks::kBodyCentreHeight, -0.05f);
                EXPECT_GT(b.Size().z, 0.8f * LocomotiveLooks::kCarLength);
                // The wheels the locomotive drives on: its own size, a wheel each side of each of its axles.
                const game::LocomotiveTuning tuning = game::TuningOf(index);
                // Counted by name among the body's direct children, which also include the shell.
                int wheels = 0;
                for (engine::Transform* child : body->Children()) {
                    if (child->GetGameObject().Name() != "Wheel") continue;
                    ++wheels;
                    EXPECT_NEAR(child->Position().y, tuning.wheelRadius, 1e-4f);  // on the rails
                    // The tolerance is 2% of the radius, since a wheel modelled with flat facets
                    // can measure slightly less than its true diameter.
                    EXPECT_NEAR(MeshBounds(child->GetGameObject()).Size().y, 2.0f * tuning.wheelRadius, 0.02f * tuning.wheelRadius);
                }
                // Only the locomotive's count depends on its tuning; a coach has four wheels
                // whatever pulls it.
                EXPECT_EQ(wheels, car == 0 ? tuning.DrivenWheels() : 4);
            }
        }
    }
}

TEST(LocomotiveModel, TheNineAreToldApartByTheirShapes) {
    // A set drops duplicates, so two locomotives alike in vertex count, height and length leave it
    // smaller than kCount.
    std::set<std::tuple<size_t, int, int>> shapes;
    for (int index = 0; index < LocomotiveLooks::kCount; ++index) {
        const engine::Bounds b = LocomotiveLooks::Locomotive(index)->GetBounds();
        // Height and length are cut to whole tenths of a metre, so a difference of a few
        // millimetres is not meant to tell two models apart: 3.42 and 3.47 both become 34.
        shapes.insert({LocomotiveLooks::Locomotive(index)->VertexCount(), static_cast<int>(b.max.y * 10.0f),
                       static_cast<int>(b.Size().z * 10.0f)});
        EXPECT_NE(LocomotiveLooks::Name(index), "Locomotive");
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(LocomotiveLooks::kCount));
}

TEST(TrackLooks, BranchesLieLowerThanTheMainLineWithTheirRailsLevel) {
    KitScene k;
    TrackPath line;
    line.Straight(30.0f);
    GameObject* main = k.scene->CreateObject("Main");
    GameObject* branch = k.scene->CreateObject("Branch");
    kit::LayTrack(*k.scene, main, line);
    kit::LayTrack(*k.scene, branch, line, 10.0f, kit::kBranchDepth);
    auto part = [](GameObject* root, const char* name) { return &root->GetTransform().Find(name)->GetGameObject(); };

    // Only the ballast drops by the branch depth. The rail tops stay at y = 0 on both, so a train
    // rides level from one to the other.
    EXPECT_NEAR(MeshBounds(*part(main, "Ballast")).max.y - MeshBounds(*part(branch, "Ballast")).max.y,
                kit::kBranchDepth, 1e-5f);
    EXPECT_NEAR(MeshBounds(*part(main, "Rail")).max.y, 0.0f, 1e-5f);
    EXPECT_NEAR(MeshBounds(*part(branch, "Rail")).max.y, 0.0f, 1e-5f);
    EXPECT_NEAR(MeshBounds(*part(branch, "Ballast")).min.z, 10.0f, 1e-3f);  // laid from 10 m on
    // A sleeper every 0.75 m.
    EXPECT_EQ(part(main, "Sleepers")->GetComponent<engine::InstancedMeshRenderer>()->Count(), 40u);
    // The branch covers the last 20 m, and 20 / 0.75 = 26.7 comes out as 27 sleepers.
    EXPECT_EQ(part(branch, "Sleepers")->GetComponent<engine::InstancedMeshRenderer>()->Count(), 27u);
}

TEST(TrackLooks, StationsStandOnTheSideTheyAreAskedFor) {
    for (TrackSide side : {TrackSide::Left, TrackSide::Right}) {
        SCOPED_TRACE(side == TrackSide::Left ? "left" : "right");
        KitScene k;
        TrackPath line;  // along +z: the right side is +x
        line.Straight(200.0f);
        GameObject* station = kit::StationLook(*k.scene, nullptr, "Halt", line, 100.0f, 80.0f, side, false);
        ASSERT_EQ(station->Name(), "Halt");
        const engine::Bounds& deck = MeshBounds(station->GetTransform().Find("Platform")->GetGameObject());
        const float sign = SideSign(side);
        // Picks the deck's edge nearest the track and mirrors it for the left side, where the deck
        // lies at negative x and its max.x is the near edge. Both sides can then be compared with
        // the same positive distance.
        EXPECT_NEAR(sign > 0 ? deck.min.x : -deck.max.x, kit::kPlatformEdge, 1e-3f);
        EXPECT_NEAR(deck.max.y, kit::kPlatformHeight, 1e-4f);
        EXPECT_NEAR(deck.Size().z, 80.0f, 1e-2f);
        const Vec3 house = station->GetTransform().Find("StationHouse")->Position();
        // Multiplying by the sign makes the same test serve both sides: the house must stand
        // beyond the far edge of the platform.
        EXPECT_GT(sign * house.x, kit::kPlatformEdge + kit::kPlatformWidth);
        EXPECT_NEAR(house.z, 100.0f, 1e-3f);
    }
}

TEST(HudKit, HoldButtonsActWhileHeldAndCardButtonsNameThemselves) {
    engine::testing::UiTestScene t;
    std::vector<std::string> events;
    // Both callbacks append to one list, so the checks below see the order of events as well as
    // their number.
    kit::HoldButton(*t.scene, "BrakeBtn", t.Root(), engine::RectLayout::Anchored(engine::Anchor::kBottomLeft, Vec2(40), Vec2(220, 120)),
                    "BRAKE", kit::Colours::kRed, [&] { events.push_back("down"); }, [&] { events.push_back("up"); });
    kit::Card card = kit::MakeCard(*t.scene, t.Root(), "LC_PopUp", "LEVEL COMPLETE", kit::Colours::kGreen, Vec2(640, 520));
    kit::CardButton(*t.scene, card.panel, "Next", "NEXT", Vec2(0, 118), Vec2(250, 80), kit::Colours::kGreen,
                    [&](const std::string& name) { events.push_back("click:" + name); });
    // The row hands back its value text, named by the caller and starting at "0", so that a level
    // can find it and fill it in later.
    engine::Text* value = kit::CardRow(*t.scene, card.panel, "Coins", "LC_TotalScore", -244.0f);
    EXPECT_EQ(value->GetGameObject().Name(), "LC_TotalScore");
    EXPECT_EQ(value->GetText(), "0");
    EXPECT_NE(card.panel->GetTransform().Find("Title"), nullptr);

    // The button starts at (40, 40) and measures 220 by 120, which puts its middle at (40 + 110,
    // 40 + 60).
    const Vec2 brake(150, 100);              // screen pixels from the bottom left
    // The card is 520 high and centred on y = 360, so its bottom is at 100. The button starts 118
    // above that and is 80 high, giving a middle at y = 258.
    const Vec2 next(640, 360 - 260 + 118 + 40);  // the card's bottom, then the button's middle
    // The card was made after the brake and would cover it, so it is hidden first to test the
    // brake alone.
    card.shade->SetActive(false);
    t.ui->PointerDown(t.engine, 1, brake);
    // Checked before the release, because a hold button must act on the press itself and not wait
    // for a full click.
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    t.ui->PointerUp(t.engine, 1, brake);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

    // With the card open, its shade keeps the touch off the brake below it.
    card.shade->SetActive(true);
    events.clear();
    t.ui->PointerDown(t.engine, 1, brake);
    t.ui->PointerUp(t.engine, 1, brake);
    // Neither half of the touch may get through: a stray "up" would be as wrong as a "down".
    EXPECT_TRUE(events.empty());
    t.ui->PointerDown(t.engine, 1, next);
    t.ui->PointerUp(t.engine, 1, next);
    // A card button reports once per press and release, passing its own object name, so one
    // handler can serve several buttons.
    EXPECT_EQ(events, (std::vector<std::string>{"click:Next"}));
}

}  // namespace
