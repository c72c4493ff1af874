/*
 * Draws the level buttons, padlocks and records from the save and turns presses into scene
 * changes. Awake makes sure an unlocked count exists before the first drawing; Start publishes the
 * controller, draws again and adds the records. A press reads the count afresh, then checks that
 * the scene exists, and only then goes through the loading screen. Update sends the back key to
 * the same handler as the back button.
 */
#include "meta/LevelSelection.h"

#include <string>

#include "core/DrivingRecords.h"
#include "core/GameEnums.h"
#include "core/LoadingScreen.h"
#include "core/SaveData.h"
#include "core/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

engine::Ref<LevelSelection> LevelSelection::instance;

namespace {
// A static outlives the scenes, so it is emptied when the process state is reset.
const engine::ProcessReset kResetInstance([] { LevelSelection::instance.Reset(); });
}  // namespace

void LevelSelection::Awake() {
    // Has to precede CheckForLocks, which reads this key.
    SaveData::Of(GetEngine()).SetFirst(SaveKeys::UnloackedLevelsCount);
    // Drawn before the screen's first frame too, so no unlocked level ever shows a padlock.
    CheckForLocks();
}

void LevelSelection::Start() {
    instance.Reset(this);
    CheckForLocks();
    ShowRecords();
}

void LevelSelection::OnDestroy() {
    // Cleared only while it still points here, so that a controller published later is not wiped
    // by the end of an older one.
    if (instance.Get() == this) instance.Reset(nullptr);
}

void LevelSelection::Update() {
    const engine::InputSystem* input = GetEngine().GetSystem<engine::InputSystem>();
    if (input != nullptr && input->BackPressed()) OnBackClick();
}

void LevelSelection::CheckForLocks() {
    SetUnlockedLevelCount(SaveData::Of(GetEngine()).Get(SaveKeys::UnloackedLevelsCount));
}

void LevelSelection::SetUnlockedLevelCount(int totalUnlocked) {
    for (size_t k = 0; k < LevelButton.size(); ++k) {
        engine::GameObject* button = LevelButton[k].Get();
        if (button == nullptr) continue;
        // Element k is level k + 1: a count of 3 unlocks elements 0 to 2, levels 1 to 3.
        const bool unlocked = static_cast<int>(k) < totalUnlocked;
        if (k < lockIcons.size()) {
            if (engine::GameObject* padlock = lockIcons[k].Get()) padlock->SetActive(!unlocked);
        }
        const size_t picture = unlocked ? 0 : 1;
        // A picture absent from _sprites leaves the button's image as it is.
        if (auto* image = button->GetComponent<engine::Image>(); image != nullptr && picture < _sprites.size()) {
            image->SetSprite(_sprites[picture]);
        }
        const auto& children = button->GetTransform().Children();
        // The label sits on the first child; a button without children is finished here.
        if (children.empty()) continue;
        if (auto* label = children.front()->GetGameObject().GetComponent<engine::Text>()) label->SetEnabled(unlocked);
    }
}

void LevelSelection::ShowRecords() {
    const SaveData& save = SaveData::Of(GetEngine());
    for (size_t k = 0; k < records.size(); ++k) {
        const DrivingResult best = DrivingRecords::Best(save, static_cast<int>(k) + 1);
        const Record& r = records[k];
        if (engine::GameObject* group = r.group.Get()) group->SetActive(best.Completed());
        for (size_t i = 0; i < r.stars.size(); ++i) {
            if (engine::Image* star = r.stars[i].Get()) {
                // With 2 stars, images 0 and 1 get the earned colour and image 2 the missed one.
                star->SetColour(static_cast<std::int32_t>(i) < best.stars ? starEarned : starMissed);
            }
        }
        if (engine::Text* time = r.time.Get()) time->SetText(best.Completed() ? FormatRunTime(best.milliseconds) : "");
    }
    if (engine::Text* total = totalStars.Get()) {
        total->SetText(std::to_string(DrivingRecords::TotalStars(save)) + " / " + std::to_string(3 * SaveKeys::kDrivingLevels));
    }
}

bool LevelSelection::IsLevelAvailable(int level) const {
    return GetEngine().Scenes().Has(SceneNames::DrivingLevel(level));
}

void LevelSelection::OnLevelClick(int _str) {
    const int unlocked = SaveData::Of(GetEngine()).Get(SaveKeys::UnloackedLevelsCount);
    // The lock is tested before the scene, so a locked level gives its note even if its scene does
    // not exist.
    if (unlocked < _str) {
        ShowLockedNote(_str);
        return;
    }
    if (!IsLevelAvailable(_str)) {
        engine::LogInfo("level selection: level " + std::to_string(_str) + " is not there yet");
        return;
    }
    GoThroughLoading(GetEngine(), SceneNames::DrivingLevel(_str));
    GameEnums::iCurrentLevel = _str;
}

void LevelSelection::ShowLockedNote(int level) {
    engine::GameObject* panel = lockedNotePanel.Get();
    if (panel == nullptr) return;
    // Levels open in order, so the one before is named: a press on level 5 asks for Level 4.
    if (engine::Text* note = lockedNote.Get()) note->SetText("Finish Level " + std::to_string(level - 1) + " first");
    panel->SetActive(true);
    // Drops the hide still pending from an earlier press. Otherwise a second press after 2 s would
    // lose its note 0.5 s later, when the first timer ran out.
    CancelInvoke("HideLockedNote");
    Invoke("HideLockedNote", kLockedNoteSeconds, [this] {
        // Looked up again, since the panel may be gone by the time the delay ends.
        if (engine::GameObject* p = lockedNotePanel.Get()) p->SetActive(false);
    });
}

void LevelSelection::OnBackClick() {
    GoThroughLoading(GetEngine(), SceneNames::kTrainSelection);
}

}  // namespace game
