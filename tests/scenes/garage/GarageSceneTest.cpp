// The garage scene built in-process on a headless run's engine: every object
// the automation scripts address is there under its name, prices rise and can
// be earned by driving, the card reads the physics tuning, the camera glides to
// the selected locomotive and can be dragged around it, the turntable turns,
// the not-enough-coins panel takes part only while it is in view, and the back
// key closes a pop-up before it leaves for the menu.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "level/TrainManager.h"
#include "level/WheelManager.h"
#include "meta/SelectionTrainScript.h"
#include "meta/TrainSelectionCamera.h"
#include "meta/TrainSelectionHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/garage/GarageCatalogue.h"
#include "scenes/garage/GarageScene.h"
#include "level/LocomotiveTuning.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::GameEnums;

// Each test runs on a fresh fixture with its own engine and store, so coins and selection start as
// on a first run. The constructor registers the scenes but loads none: a test that uses garage_
// must call Open first, while one that reads just the catalogue's static figures need not. Game
// time passes inside Run, so a click or an injected touch shows its effect after some frames have
// been run.
class GarageScene : public ::testing::Test {
protected:
    // Process-wide state is reset before anything is built, because statics such as the selected
    // locomotive outlive a fixture and would carry over from the test before. The services share
    // store_ with the fixture, so a test can read what the game has saved.
    GarageScene() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = store_;
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        engine_.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
        game::RegisterGarageScene(engine_);
        // Empty scenes are enough for the names the garage may leave for: the tests look at the
        // name of the active scene, not at what it holds.
        engine_.Scenes().Register("Loading", [](engine::Scene&) {});
        engine_.Scenes().Register("Menu", [](engine::Scene&) {});
    }
    // The body runs before the members are destroyed, so the scenes are unloaded while the engine
    // and the store still exist, and the statics are reset after the objects that use them are
    // gone.
    ~GarageScene() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }
    // Six frames pass before the handler is fetched, so the scene has started by then. A failed
    // assertion here returns from this helper alone, not from the test that called it.
    void Open() {
        ASSERT_TRUE(engine_.Scenes().LoadScene("TrainSelection"));
        Run(0.1);
        garage_ = game::TrainSelectionHandler::Instance();
        ASSERT_NE(garage_, nullptr);
    }
    // Whole frames of 1/60 s are run. The added 0.5 rounds to the nearest count, so a product just
    // under a whole number loses no frame: 0.05 s gives 3.5, cut to 3 frames, and 0.3 s gives 18.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) engine_.Frame(1.0 / 60.0);
    }
    // Reaches switched-off objects too, so a null result means that no object has the name. Active
    // below skips them, and the tests use the difference to tell a hidden object from an absent
    // one.
    GameObject* Find(const std::string& name) const { return engine_.Scenes().FindIncludingInactive(name); }
    GameObject* Active(const std::string& name) const { return engine_.Scenes().Find(name); }
    /// Presses and lets go of the back key, then gives the garage's button delay its time.
    void PressBack() {
        // Three frames separate the press from the release, so the game sees the key down before
        // it sees it up.
        input_->InjectKey(engine::Key::Back, true);
        Run(0.05);
        input_->InjectKey(engine::Key::Back, false);
        Run(0.4);
    }
    Vec3 CameraPosition() const { return garage_->camRef->GetTransform().Position(); }

    // Declared before engine_, so it is destroyed after it; the shared pointer also lets a test
    // read the store directly.
    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    engine::Engine engine_;
    engine::InputSystem* input_ = nullptr;
    // Null until Open has run, and assigned again by each Open, because loading the scene again
    // brings a new handler.
    game::TrainSelectionHandler* garage_ = nullptr;
};

TEST_F(GarageScene, EveryNameTheScriptsUseIsThere) {
    Open();
    for (const char* name :
         {"leftArrow", "rightArrow", "buyBtn", "playBtn", "BTN_BACK", "TEX_COINS_PLUS", "RateUs", "CloseRate", "BTN_Offer",
          "ShareFB", "CloseShare", "BTN_FreeCoins", "RewardWatch", "RewardClose", "BTN_FREE_CASH", "NEC", "RateUsPopUp",
          "SharePopUp", "RewardPopUp", "OfferButton", "youtubeBTN", "donwloadNowImageSprite", "lockTexture",
          "videoCountOBJ", "totalCoins", "trainCost", "videoad_count_text", "rateme_text", "WatchVideoForUnlock"}) {
        // A non-fatal check, so one run lists all the missing names instead of stopping at the
        // first.
        EXPECT_NE(Find(name), nullptr) << name;
    }
    // The fields hold the objects of those names.
    EXPECT_EQ(garage_->NEC.Get(), Find("NEC"));
    EXPECT_EQ(garage_->RateUsPopUp.Get(), Find("RateUsPopUp"));
    EXPECT_EQ(garage_->OfferButton.Get(), Find("OfferButton"));
    EXPECT_EQ(&garage_->totalCoins->GetGameObject(), Find("totalCoins"));
    EXPECT_EQ(&garage_->lockTexture->GetGameObject(), Find("lockTexture"));
    // The exhibit list and the global count are set separately and must both say 9; a tenth
    // locomotive means changing both.
    EXPECT_EQ(garage_->trainSelectRef.size(), 9u);
    EXPECT_EQ(GameEnums::iTotalTrainsAvalaiable, 9);
    // The pop-ups wait inactive; the screen is up once the camera has started.
    for (const char* name : {"RateUsPopUp", "SharePopUp", "RewardPopUp", "NEC"}) EXPECT_EQ(Active(name), nullptr) << name;
    EXPECT_NE(Active("TrainSelectionUI"), nullptr);
}

TEST_F(GarageScene, EachExhibitIsItsLocomotiveModelWithItsOwnViewpoint) {
    Open();
    for (size_t i = 0; i < garage_->trainSelectRef.size(); ++i) {
        SCOPED_TRACE("exhibit " + std::to_string(i));
        game::SelectionTrainScript* exhibit = garage_->trainSelectRef[i].Get();
        ASSERT_NE(exhibit, nullptr);
        // The path is looked up below the exhibit itself, so a shell that belongs to another
        // exhibit cannot satisfy the check.
        const engine::Transform* shell = exhibit->GetTransform().Find("Train/Locomotive/Shell");
        ASSERT_NE(shell, nullptr);
        EXPECT_NE(shell->GetGameObject().GetComponent<engine::MeshRenderer>(), nullptr);
        // Compares object identity, not position: the handler's target and the exhibit's own
        // viewpoint must be the same object, or the camera would be drawn to two places.
        EXPECT_EQ(garage_->_Target[i].Get(), exhibit->TrainFrontViewCameraPos.Get()) << "the two pulls agree";
        EXPECT_EQ(garage_->trainPrice[i], game::GarageCatalogue::Price(static_cast<int>(i)));
    }
}

// Needs no Open, since the prices are static. The loop starts at 1 because each price is compared
// with the one before it, and the free first locomotive is checked on its own.
TEST_F(GarageScene, PricesRiseAndTheSecondLocomotiveTakesTwoLevels) {
    EXPECT_EQ(game::GarageCatalogue::Price(0), 0);
    for (int i = 1; i < game::GarageCatalogue::kCount; ++i) {
        EXPECT_GT(game::GarageCatalogue::Price(i), game::GarageCatalogue::Price(i - 1)) << i;
        EXPECT_EQ(game::GarageCatalogue::Price(i) % 1000, 0) << "a whole number of level rewards";
    }
    // A first run's 1000 coins and two completed levels of 1000 each.
    EXPECT_EQ(game::GarageCatalogue::Price(1), game::GameManager::kFirstRunCoins + 2 * 1000);
}

TEST_F(GarageScene, TheCardReadsTheDrivingPhysics) {
    // A locomotive's top speed on the read-out is its wheels' spin limit; its pull
    // is every driven wheel's torque at full lever over the wheels' radius. The
    // first one's are the figures the level clocks were set by.
    EXPECT_EQ(game::GarageCatalogue::TopSpeedText(0), "TOP SPEED 160");
    EXPECT_EQ(game::GarageCatalogue::PullingText(0), "PULLING 196 kN");
    for (int i = 0; i < game::GarageCatalogue::kCount; ++i) {
        SCOPED_TRACE("locomotive " + std::to_string(i));
        const game::LocomotiveTuning tuning = game::TuningOf(i);
        // The whole m/s at the spin limit, in the read-out's steps of 5.
        const float topSpeed = tuning.wheelRadius * game::WheelManager::kMaxAngularVelocity;
        // The read-out is a multiple of the speed factor, so the integer divisions below lose
        // nothing: 160 in steps of 5 stands for 32 m/s.
        const int readout = game::GarageCatalogue::TopSpeedReadout(i);
        EXPECT_EQ(readout % game::TrainManager::kSpeedFactor, 0) << readout;
        // Together the two bounds say that the speed is cut down to whole m/s, not rounded: 32 is
        // right for a limit from 32 up to just under 33. The 0.01 allows for a float product that
        // falls a hair short of a whole number.
        EXPECT_LE(static_cast<float>(readout / game::TrainManager::kSpeedFactor), topSpeed + 0.01f);
        EXPECT_GT(static_cast<float>(readout / game::TrainManager::kSpeedFactor), topSpeed - 1.0f);
        // Torque over radius gives newtons, divided by 1000 for kilonewtons; adding 0.5 before the
        // cut rounds to the nearest, so 195.6 reads 196.
        EXPECT_EQ(game::GarageCatalogue::PullingKiloNewtons(i),
                  static_cast<int>(static_cast<float>(tuning.DrivenWheels()) * game::TrainManager::kForwardTorque /
                                       tuning.wheelRadius / 1000.0f + 0.5f));
    }
    Open();
    // Looks the object up anew on each call, so the same name can be read before and after
    // browsing. The object must exist and carry a Text, as the result is dereferenced at once.
    auto text = [this](const char* name) { return Find(name)->GetComponent<engine::Text>()->GetText(); };
    EXPECT_EQ(text("trainName"), "Black Prince");
    EXPECT_EQ(text("TopSpeed"), game::GarageCatalogue::TopSpeedText(0));
    EXPECT_EQ(text("Pulling"), game::GarageCatalogue::PullingText(0));
    EXPECT_NE(Active("OwnedMark"), nullptr);
    EXPECT_EQ(Active("PriceRow"), nullptr);
    // The click is handed to the handler by name, without a touch; the 24 frames after it cover
    // the button delay before the card is read.
    garage_->OnClick("rightArrow");
    Run(0.4);
    EXPECT_EQ(text("trainName"), "Prairie Hauler");
    EXPECT_EQ(text("TopSpeed"), game::GarageCatalogue::TopSpeedText(1));
    EXPECT_EQ(text("Pulling"), game::GarageCatalogue::PullingText(1));
    EXPECT_EQ(Active("OwnedMark"), nullptr);
    EXPECT_NE(Active("PriceRow"), nullptr);
    EXPECT_EQ(text("trainCost"), std::to_string(game::GarageCatalogue::Price(1)));
}

TEST_F(GarageScene, EachDearerLocomotiveIsFasterAndEveryOnePullsHarderThanTheFirst) {
    // Browsing to each locomotive shows its own figures; no two cards read alike.
    Open();
    auto text = [this](const char* name) { return Find(name)->GetComponent<engine::Text>()->GetText(); };
    std::set<std::pair<std::string, std::string>> cards;
    for (int i = 0; i < game::GarageCatalogue::kCount; ++i) {
        SCOPED_TRACE("locomotive " + std::to_string(i));
        // The selection is advanced by clicking, as a player would, and the loop ends once the
        // static index has caught up with i. For locomotive 0 it makes no click.
        while (GameEnums::i_CurrentTrainSelected < i) {
            garage_->OnClick("rightArrow");
            Run(0.3);
        }
        ASSERT_EQ(GameEnums::i_CurrentTrainSelected, i);
        EXPECT_EQ(text("TopSpeed"), game::GarageCatalogue::TopSpeedText(i));
        EXPECT_EQ(text("Pulling"), game::GarageCatalogue::PullingText(i));
        cards.insert({text("TopSpeed"), text("Pulling")});
        if (i > 0) {
            // The dearer, the faster; bigger wheels pull less each, so more of them are driven.
            EXPECT_GT(game::GarageCatalogue::TopSpeedReadout(i), game::GarageCatalogue::TopSpeedReadout(i - 1));
            // Pull is compared with the first locomotive, not with the one before, so it may drop
            // from one to the next while speed must rise at each step.
            EXPECT_GT(game::GarageCatalogue::PullingKiloNewtons(i), game::GarageCatalogue::PullingKiloNewtons(0));
        }
    }
    EXPECT_EQ(cards.size(), static_cast<size_t>(game::GarageCatalogue::kCount)) << "each card reads its own figures";
}

TEST_F(GarageScene, TheCameraGlidesToTheSelectedLocomotiveAndFacesIt) {
    Open();
    // The numbers must ascend, because the loop below clicks to the right only: none for 0, one
    // for 1, then four more to reach 5.
    for (int selected : {0, 1, 5}) {
        SCOPED_TRACE("locomotive " + std::to_string(selected));
        while (GameEnums::i_CurrentTrainSelected < selected) {
            garage_->OnClick("rightArrow");
            Run(0.3);
        }
        // Four seconds, 240 frames, let the glide settle before its end point is measured.
        Run(4.0);
        game::SelectionTrainScript& exhibit = *garage_->trainSelectRef[static_cast<size_t>(selected)].Get();
        EXPECT_LT(glm::length(CameraPosition() - exhibit.TrainFrontViewCameraPos->GetTransform().Position()), 0.05f);
        const Vec3 towards = glm::normalize(exhibit.TrainEngineTarget->GetTransform().Position() - CameraPosition());
        // For unit vectors the dot product is the cosine of the angle between them, so 0.995
        // allows the view to be about 5.7 degrees off the target.
        EXPECT_GT(glm::dot(garage_->camRef->GetTransform().Forward(), towards), 0.995f);
    }
}

TEST_F(GarageScene, OneFingerOnTheOpenFloorDragsTheViewAroundTheLocomotive) {
    Open();
    Run(4.0);
    // The drag moves this viewpoint object and the camera follows it. Its local position is copied
    // before the touch, to measure the drag and later the return.
    const GameObject* front = garage_->trainSelectRef[0]->TrainFrontViewCameraPos.Get();
    const Vec3 start = front->GetTransform().LocalPosition();
    input_->InjectTouch(10, engine::TouchAction::Down, Vec2(640.0f, 330.0f));  // on the floor, clear of the controls
    Run(0.05);
    EXPECT_TRUE(garage_->isCamRotation);
    // The same finger id links down, move and up. The finger travels 100 units to the right, and
    // the viewpoint's local x must grow by 2, which is 0.02 for each unit.
    input_->InjectTouch(10, engine::TouchAction::Move, Vec2(740.0f, 330.0f));
    Run(0.05);
    input_->InjectTouch(10, engine::TouchAction::Up, Vec2(740.0f, 330.0f));
    Run(0.05);
    EXPECT_FLOAT_EQ(front->GetTransform().LocalPosition().x, start.x + 2.0f);
    Run(3.0);
    EXPECT_LT(glm::length(CameraPosition() - front->GetTransform().Position()), 0.05f) << "the view follows the drag";
    // The next locomotive puts this one's viewpoint back.
    garage_->OnClick("rightArrow");
    Run(0.3);
    EXPECT_EQ(front->GetTransform().LocalPosition(), start);
}

TEST_F(GarageScene, TheTurntableTurns) {
    Open();
    const GameObject* table = Find("CenterBase");
    ASSERT_NE(table, nullptr);
    const float before = table->GetTransform().LocalEulerAngles().y;
    Run(1.0);
    // Adding 360 before the remainder keeps the difference positive when the angle wraps: from 355
    // to 5 degrees gives 10, as does 5 to 15.
    const float turned = std::fmod(table->GetTransform().LocalEulerAngles().y - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 10.0f, 0.5f);
}

TEST_F(GarageScene, TheNotEnoughCoinsPanelIsShownOnlyWhileItSlides) {
    Open();
    garage_->OnClick("rightArrow");
    Run(0.3);
    // The second locomotive costs 3000 and a first run holds 1000 coins, so the purchase must be
    // refused. Times from here count from this press: hidden at 0.3 s, in view at 0.8 s, at rest
    // at 2.5 s and hidden again at 5.1 s.
    garage_->OnClick("buyBtn");
    Run(0.3);
    EXPECT_EQ(Active("NEC"), nullptr) << "still resting for 0.2 s";
    Run(0.5);
    EXPECT_NE(Active("NEC"), nullptr);
    Run(1.7);  // 2.5 s after the press: shown, resting
    EXPECT_NEAR(Find("NEC")->GetTransform().Position().y, game::GameManager::kPanelShownY, 1e-3f);
    Run(2.6);
    EXPECT_EQ(Active("NEC"), nullptr);
    // A refused purchase must leave the saved coins as they were.
    EXPECT_EQ(store_->GetInt("TotalCoins"), 1000);
}

TEST_F(GarageScene, TheBackKeyLeadsToTheMenu) {
    Open();
    PressBack();
    EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Menu");
}

TEST_F(GarageScene, TheBackKeyClosesAnOpenPopUpBeforeLeaving) {
    // Each round ends in the menu, so the next one opens the garage again and must look its pop-up
    // up afresh.
    const char* const popUps[] = {"RateUsPopUp", "SharePopUp", "RewardPopUp"};
    for (const char* name : popUps) {
        SCOPED_TRACE(name);
        Open();
        GameObject* popUp = Find(name);
        ASSERT_NE(popUp, nullptr);
        // Switched on directly, so the check depends on the back key and not on the buttons that
        // open the pop-ups.
        popUp->SetActive(true);
        PressBack();
        EXPECT_FALSE(popUp->ActiveSelf());
        EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "TrainSelection");
        PressBack();
        EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Menu");
    }
}

}  // namespace
