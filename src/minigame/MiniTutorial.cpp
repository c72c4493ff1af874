#include "minigame/MiniTutorial.h"

#include "minigame/InGameManager.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SwitchCollision.h"
#include "minigame/SwithchManager.h"
#include "minigame/AddForce.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/FollowWorldPoint.h"
#include "platform/ui/Text.h"

namespace game {

engine::Ref<MiniTutorial> MiniTutorial::instance;

namespace {

/// Where each hand's tip points on its object, in the object's own space.
const engine::Vec3 kSwitchKnob{0.0f, 0.3f, 0.0f};
const engine::Vec3 kSignalLamp{0.0f, 2.0f, 0.0f};

void Show(const engine::Ref<engine::FollowWorldPoint>& hand, engine::GameObject* on, const engine::Vec3& at) {
    engine::FollowWorldPoint* h = hand.Get();
    if (h == nullptr) return;
    if (on != nullptr) {
        h->target = on;
        h->local = at;
    }
    h->GetGameObject().SetActive(on != nullptr);
}

void Note(const engine::Ref<engine::GameObject>& note, const char* text) {
    engine::GameObject* panel = note.Get();
    if (panel == nullptr) return;
    if (text != nullptr) {
        if (engine::Text* t = panel->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
    }
    panel->SetActive(text != nullptr);
}

}  // namespace

void MiniTutorial::SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                            std::vector<SignalManagerPaperTrain*> signals) {
    judge_.SetLevel(level, std::move(switches), std::move(signals));
}

void MiniTutorial::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

engine::GameObject* MiniTutorial::Hinted() const {
    switch (ask_) {
        case Ask::Switch:
            if (SwithchManager* s = judge_.SwitchAt(index_)) return &s->GetGameObject();
            break;
        case Ask::SignalRed:
        case Ask::SignalGreen:
            if (SignalManagerPaperTrain* s = judge_.SignalAt(index_)) return &s->GetGameObject();
            break;
        case Ask::None:
            break;
    }
    return nullptr;
}

MiniTutorial::Ask MiniTutorial::Needed(size_t& index) const {
    const std::vector<BoardJudge::Car> cars = BoardJudge::Cars(GetGameObject().GetScene());
    for (size_t s = 0; s < judge_.SwitchCount(); ++s) {
        const SwithchManager* sw = judge_.SwitchAt(s);
        // A switch a train stands on cannot change: its hint would wait for ever.
        if (sw == nullptr || SwitchCollision::inStay || sw->Route() == judge_.WantedRoute(s)) continue;
        for (const BoardJudge::Car& c : cars) {
            if (!c.force->isEngine) continue;
            const float way = judge_.WayToSwitch(s, c);
            if (way >= 0.0f && way < kSwitchReach) {
                index = s;
                return Ask::Switch;
            }
        }
    }
    for (size_t i = 0; i < judge_.SignalCount(); ++i) {
        const SignalManagerPaperTrain* signal = judge_.SignalAt(i);
        if (signal == nullptr) continue;
        const bool wantsRed = judge_.WantsRed(i, cars);
        if (signal->SignalOff) {
            if (!wantsRed && judge_.WaitingAt(i, cars) != nullptr) {
                index = i;
                return Ask::SignalGreen;
            }
            continue;
        }
        if (!wantsRed) continue;
        for (const BoardJudge::Car& c : cars) {
            if (!c.force->isEngine || !c.force->TrainStart) continue;
            const float way = judge_.WayToSignal(i, c);
            if (way > BoardJudge::kCommitted && way < kSignalReach) {
                index = i;
                return Ask::SignalRed;
            }
        }
    }
    return Ask::None;
}

bool MiniTutorial::StillNeeded() const {
    switch (ask_) {
        case Ask::Switch: {
            const SwithchManager* sw = judge_.SwitchAt(index_);
            return sw != nullptr && sw->Route() != judge_.WantedRoute(index_);
        }
        case Ask::SignalRed: {
            const SignalManagerPaperTrain* s = judge_.SignalAt(index_);
            return s != nullptr && !s->SignalOff;
        }
        case Ask::SignalGreen: {
            const SignalManagerPaperTrain* s = judge_.SignalAt(index_);
            return s != nullptr && s->SignalOff;
        }
        case Ask::None:
            break;
    }
    return false;
}

void MiniTutorial::Show(Ask ask, size_t index) {
    ask_ = ask;
    index_ = index;
    engine::GameObject* on = Hinted();
    game::Show(switchHand, ask == Ask::Switch ? on : nullptr, kSwitchKnob);
    Note(switchNote, ask == Ask::Switch ? "Tap the switch: send the train to the finish!" : nullptr);
    const bool signal = ask == Ask::SignalRed || ask == Ask::SignalGreen;
    game::Show(signalHand, signal ? on : nullptr, kSignalLamp);
    Note(signalNote, ask == Ask::SignalRed     ? "A train is crossing: tap the signal to make it red!"
                     : ask == Ask::SignalGreen ? "The way is clear: tap the signal to make it green!"
                                               : nullptr);
    InGameManager::UpdateTimeScale(GetEngine());
}

void MiniTutorial::Update() {
    const InGameManager* screen = hud.Get();
    if (screen == nullptr || InGameManager::isGamePaused) return;
    if (!screen->Running()) {
        // The level is over: nothing more to teach (its end hides the pictures).
        ask_ = Ask::None;
        return;
    }
    if (Waiting()) {
        if (StillNeeded()) return;
        Show(Ask::None, 0);
    }
    size_t index = 0;
    const Ask ask = Needed(index);
    if (ask != Ask::None) Show(ask, index);
}

}  // namespace game
