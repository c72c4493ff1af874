// Tappable signals and switches, the switch guard and the first-signal hint.
#include "minigame/MiniGameFixture.h"

#include "minigame/HeldInPlace.h"
#include "minigame/SignalHelpManager.h"
#include "minigame/SwitchCollision.h"
#include "minigame/SwithchManager.h"
#include "platform/physics/Collision.h"

namespace minigame_test {
namespace {

using game::SwitchCollision;
using game::SwithchManager;
using engine::Vec4;

// Checks how taps change signals and switches, how a train on a switch blocks those changes, and
// how the first-signal hint slows the game. Switch() builds a switch with two route pieces, and
// ExpectRoute() compares its whole visible and physical state with one route. The guard is the
// static SwitchCollision::inStay, which all switches share, so a train on one piece blocks taps on
// another switch too. The hint tests send a train into a trigger volume, wait for the hint, then
// end it with a signal tap or a crash and look at the time scale.
class SignalSwitchTest : public MiniGameFixture {
protected:
    // Members ending in 1 belong to route 1 and those ending in 2 to route 2; own is the renderer
    // of the switch itself. The objects are created through the scene, and the struct merely
    // points at them.
    struct SwitchParts {
        SwithchManager* manager;
        engine::BoxCollider* track1;
        engine::BoxCollider* track2;
        engine::MeshRenderer* render1;
        engine::MeshRenderer* render2;
        engine::MeshRenderer* own;
    };
    /// A switch whose route pieces lie on the track from z0 to z1 (dynamic pieces, as the cars ride them).
    SwitchParts Switch(const std::string& name, float z0, float z1) {
        engine::Engine::BuildScope build(engine_);
        SwitchParts p{};
        GameObject* g = Scene().CreateObject(name);
        g->GetTransform().SetPosition(Vec3(3.0f, 0.0f, z0));
        p.own = g->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box(Vec3(0.5f)), engine::Material::Lit(Vec4(1.0f)));
        // Builds one route piece as a child of the switch. It is centred between z0 and z1 and
        // spans their distance: 2 and 4 give a centre at z 3 and a length of 2.
        auto piece = [&](const char* pieceName, float x) {
            GameObject* t = Scene().CreateObject(pieceName, g);
            t->GetTransform().SetPosition(Vec3(x, 0.0f, 0.5f * (z0 + z1)));
            auto* rb = t->AddComponent<engine::Rigidbody>();
            // The piece is a dynamic body, so with gravity on it would fall away from under the
            // cars.
            rb->SetUseGravity(false);
            rb->SetMass(1000.0f);
            auto* box = t->AddComponent<engine::BoxCollider>();
            box->SetSize(Vec3(1.0f, 0.2f, z1 - z0));
            t->AddComponent<SwitchCollision>();
            t->AddComponent<game::HeldInPlace>();
            return box;
        };
        // At x 0 and x 1.5 with a width of 1, the two pieces leave a gap between them and do not
        // overlap.
        p.track1 = piece("Route1", 0.0f);
        p.track2 = piece("Route2", 1.5f);
        p.render1 = p.track1->GetGameObject().AddComponent<engine::MeshRenderer>();
        p.render2 = p.track2->GetGameObject().AddComponent<engine::MeshRenderer>();
        p.manager = g->AddComponent<SwithchManager>();
        p.manager->track1 = p.track1;
        p.manager->track2 = p.track2;
        p.manager->track1_render = p.render1;
        p.manager->track2_render = p.render2;
        return p;
    }
    // isSwitch true means route 1. The collider and renderer of the chosen route must be on and
    // those of the other off, with the switch coloured red for route 1 and green for route 2.
    static void ExpectRoute(const SwitchParts& p, int route) {
        EXPECT_EQ(p.manager->isSwitch, route == 1);
        EXPECT_EQ(p.track1->Enabled(), route == 1);
        EXPECT_EQ(p.render1->Enabled(), route == 1);
        EXPECT_EQ(p.track2->Enabled(), route == 2);
        EXPECT_EQ(p.render2->Enabled(), route == 2);
        EXPECT_EQ(p.own->Colour(), route == 1 ? Vec4(1, 0, 0, 1) : Vec4(0, 1, 0, 1));
    }
};

TEST_F(SignalSwitchTest, ASignalTapTogglesItsStateAndOnlyItsOwnLamp) {
    game::SignalManagerPaperTrain* first = Signal(3.0f, 4.0f, true);
    game::SignalManagerPaperTrain* second = Signal(8.0f, 9.0f, true);
    Frames(1);
    // Reads the texture from the signal's own material; if two signals shared a material, a tap on
    // one would change both lamps.
    auto lamp = [](game::SignalManagerPaperTrain* s) {
        return s->GetGameObject().GetComponent<engine::MeshRenderer>()->GetMaterial()->texture;
    };
    // SignalOff true goes with the red lamp, so this first tap turns the signal green.
    first->OnTapped();
    EXPECT_FALSE(first->SignalOff);
    EXPECT_EQ(lamp(first), greenLamp_);
    EXPECT_EQ(lamp(second), redLamp_) << "each signal has its own lamp";
    first->OnTapped();
    EXPECT_TRUE(first->SignalOff);
    EXPECT_EQ(lamp(first), redLamp_);
}

TEST_F(SignalSwitchTest, ASwitchStartsOnRouteOneAndEachTapChangesTheRoute) {
    SwitchParts s = Switch("Switch1", 30.0f, 32.0f);
    Frames(1);
    ExpectRoute(s, 1);
    s.manager->OnTapped();
    ExpectRoute(s, 2);
    s.manager->OnTapped();
    ExpectRoute(s, 1);
}

TEST_F(SignalSwitchTest, NoSwitchChangesWhileATrainIsOnASwitchUntilItsLastCarLeaves) {
    Level(1);
    SwitchParts onTrack = Switch("Switch1", 2.0f, 4.0f);
    // Route 1 of the first switch lies under the cars.
    onTrack.track1->GetGameObject().GetTransform().SetPosition(Vec3(0.0f, 0.0f, 3.0f));
    SwitchParts elsewhere = Switch("Switch2", 40.0f, 42.0f);
    GameObject* train = Train("Train3", Vec3(0.0f));
    // inStay is set by contact between a car and a piece, so the test waits for the train to get
    // there rather than for a fixed time.
    ASSERT_TRUE(RunUntil([] { return SwitchCollision::inStay; }, 5.0));
    onTrack.manager->OnTapped();
    // No train is near this switch; its tap is refused because the guard is shared.
    elsewhere.manager->OnTapped();
    ExpectRoute(onTrack, 1);
    ExpectRoute(elsewhere, 1);
    // The engine and the middle car leave: still guarded.
    ASSERT_TRUE(RunUntil([&] { return CarPosition(train, 1).z > 5.0f; }, 5.0));
    EXPECT_TRUE(SwitchCollision::inStay);
    ASSERT_TRUE(RunUntil([] { return !SwitchCollision::inStay; }, 5.0));
    // The piece ends at z 4, so a last car at about that point shows that the guard did not open
    // early.
    EXPECT_GT(CarPosition(train, 2).z, 3.5f) << "the guard opens when the last car leaves";
    // One tap leads to route 2, which also shows that the refused tap was dropped: had it been
    // kept, two changes would have led back to route 1.
    elsewhere.manager->OnTapped();
    ExpectRoute(elsewhere, 2);
}

TEST_F(SignalSwitchTest, OnlyCarsSetTheGuardAndOnlyTheLastCarClearsIt) {
    Level(1);
    GameObject* train = Train("Train3", Vec3(0.0f));
    // The handlers are called by hand with a made-up collision, so this piece needs neither a
    // collider nor a body.
    auto* piece = Scene().CreateObject("Piece")->AddComponent<SwitchCollision>();
    Frames(1);
    GameObject* block = Scene().CreateObject("Block");
    engine::Collision c;
    c.gameObject = block;
    piece->OnCollisionStay(c);
    EXPECT_FALSE(SwitchCollision::inStay) << "not a car";
    c.gameObject = &Car(train, 1)->GetGameObject();
    piece->OnCollisionStay(c);
    EXPECT_TRUE(SwitchCollision::inStay);
    piece->OnCollisionExit(c);
    EXPECT_TRUE(SwitchCollision::inStay) << "a middle car leaving keeps the guard";
    // Car 2 is the last of this train, and its exit clears the guard although the stay was
    // reported for car 1.
    c.gameObject = &Car(train, 2)->GetGameObject();
    piece->OnCollisionExit(c);
    EXPECT_FALSE(SwitchCollision::inStay);
}

TEST_F(SignalSwitchTest, AGuardLeftSetByTheLastLevelIsClearedWhenAMiniLevelStarts) {
    // The flag is static and outlives a level, so it is set before the level is built; left set,
    // it would refuse the tap below.
    SwitchCollision::inStay = true;  // a level left with a train standing on a switch
    Level(2);
    SwitchParts s = Switch("Switch1", 30.0f, 32.0f);
    Frames(1);
    s.manager->OnTapped();
    ExpectRoute(s, 2);
}

TEST_F(SignalSwitchTest, TheHintSlowsTheBoardUntilASignalIsTurnedRed) {
    Level(1);
    game::SignalManagerPaperTrain* signal = Signal(20.0f, 21.0f, false);
    GameObject* helpVolume = Volume("SignalHelp", 3.0f, 4.0f);
    auto* hint = helpVolume->AddComponent<game::SignalHelpManager>();
    GameObject* greenButton = Scene().CreateObject("GreenButton");
    // Hidden at first, so finding it active later proves that the hint showed it.
    greenButton->SetActive(false);
    GameObject* help1 = Scene().CreateObject("Help1");
    hint->greenButton = greenButton;
    hint->help1 = help1;
    Train("Train2", Vec3(0.0f));
    ASSERT_TRUE(RunUntil([&] { return hint->Shown(); }, 5.0));
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), game::SignalHelpManager::kSlowMotion);
    EXPECT_TRUE(greenButton->ActiveSelf());
    EXPECT_FALSE(help1->ActiveSelf());
    EXPECT_FALSE(helpVolume->GetComponent<engine::BoxCollider>()->Enabled()) << "it fires once";
    signal->OnTapped();  // green → red
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
    EXPECT_FALSE(greenButton->ActiveSelf());
}

TEST_F(SignalSwitchTest, TheClockStandsStillWhileTheHintWaits) {
    Level(1);
    Hud();
    game::SignalManagerPaperTrain* signal = Signal(20.0f, 21.0f, false);
    auto* hint = Volume("SignalHelp", 3.0f, 4.0f)->AddComponent<game::SignalHelpManager>();
    hint->greenButton = Scene().CreateObject("GreenButton");
    hint->greenButton->SetActive(false);
    Train("Train2", Vec3(0.0f));
    ASSERT_TRUE(RunUntil([&] { return hint->Waiting(); }, 5.0));
    const float before = hud_->timecount;
    // Twelve seconds pass while the hint waits. The level clock must not gain even the slowed
    // share of them.
    Run(12.0);
    EXPECT_FLOAT_EQ(hud_->timecount, before);
    EXPECT_EQ(hud_->TimerTxt->GetText(), game::InGameManager::ClockText(before));
    signal->OnTapped();
    Run(2.0);
    // After the tap the clock runs at the normal rate again and gains 2 s in 2 s.
    EXPECT_NEAR(hud_->timecount, before + 2.0f, 0.05f);
}

TEST_F(SignalSwitchTest, ACrashEndsTheHintsSlowMotionAndTheFailPanelComesThreeSecondsLater) {
    Level(1);
    Hud();
    auto* hint = Volume("SignalHelp", 3.0f, 4.0f)->AddComponent<game::SignalHelpManager>();
    hint->greenButton = Scene().CreateObject("GreenButton");
    GameObject* train = Train("Train2", Vec3(0.0f));
    ASSERT_TRUE(RunUntil([&] { return hint->Waiting(); }, 5.0));
    ASSERT_DOUBLE_EQ(engine_.Clock().TimeScale(), game::SignalHelpManager::kSlowMotion);
    Car(train, 0)->CheckTraincrash(Vec3(0.0f));
    // The scale has to be back at once, because the fail panel's delay runs in scaled time: in
    // slow motion the 3.1 s below would not be enough.
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
    Run(2.9);
    EXPECT_FALSE(hud_->LevelFail->ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(hud_->LevelFail->ActiveSelf());
}

TEST_F(SignalSwitchTest, ASignalTurnedRedBeforeTheHintKeepsTheHintAway) {
    Level(1);
    game::SignalManagerPaperTrain* signal = Signal(20.0f, 21.0f, false);
    auto* hint = Volume("SignalHelp", 3.0f, 4.0f)->AddComponent<game::SignalHelpManager>();
    GameObject* greenButton = Scene().CreateObject("GreenButton");
    greenButton->SetActive(false);
    hint->greenButton = greenButton;
    // Gives the hint the signal to look at. The other hint tests leave this field unset.
    hint->signal = signal;
    Frames(1);
    signal->OnTapped();  // green → red, before any train has come
    Train("Train2", Vec3(0.0f));
    // Shown() becomes true when the train reaches the volume, even though nothing appears.
    // Waiting() tells whether the hint is still holding up the game.
    ASSERT_TRUE(RunUntil([&] { return hint->Shown(); }, 5.0));
    EXPECT_FALSE(hint->Waiting());
    EXPECT_FALSE(greenButton->ActiveSelf());
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
}

TEST_F(SignalSwitchTest, OnlyAPartNamedCapsuleSetsOffTheHint) {
    GameObject* helpVolume = Volume("SignalHelp", 3.0f, 4.0f);
    auto* hint = helpVolume->AddComponent<game::SignalHelpManager>();
    Frames(1);
    GameObject* other = Scene().CreateObject("TrainEngine1");
    // The trigger is called directly with a collider whose object has another name, so no train or
    // level is needed.
    hint->OnTriggerEnter(*other->AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(hint->Shown());
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
}

}  // namespace
}  // namespace minigame_test
