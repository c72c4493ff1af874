#pragma once
// The level selection screen's controller. Levels 1 up to the stored
// "UnloackedLevelsCount" are unlocked: their buttons show the unlocked picture
// and their number, the others the locked picture without it (drawn when the
// screen starts). A press starts the level through the loading screen when the
// stored count, read at the press, allows it and the level exists; a press on a
// locked level says which level to finish first; the back button leads through
// the loading screen to the garage. Each completed level's button shows the
// player's record (its best stars and best time), and the screen the stars of
// all levels together.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelSelection : public engine::Component {
public:
    /// The screen's controller while it is open.
    static engine::Ref<LevelSelection> instance;

    /// The level buttons in level order (element k is level k + 1); each has an
    /// image and, on its first child, the text label.
    std::vector<engine::Ref<engine::GameObject>> LevelButton;
    /// Element 0: the picture of an unlocked button; element 1: of a locked one.
    std::vector<engine::SpritePtr> _sprites;
    /// Optional, same order: each button's padlock, shown while it is locked.
    std::vector<engine::Ref<engine::GameObject>> lockIcons;
    /// Optional: the note a press on a locked level shows ("Finish Level N first")
    /// for kLockedNoteSeconds in its panel, inactive at start.
    engine::Ref<engine::GameObject> lockedNotePanel;
    engine::Ref<engine::Text> lockedNote;
    static constexpr double kLockedNoteSeconds = 2.5;

    /// Optional, same order: each button's record, shown once the level is
    /// completed: three stars (earned ones gold) and the best time ("01:12.4").
    struct Record {
        engine::Ref<engine::GameObject> group;
        std::array<engine::Ref<engine::Image>, 3> stars;
        engine::Ref<engine::Text> time;
    };
    std::vector<Record> records;
    /// Optional: the stars of every level together ("12 / 33").
    engine::Ref<engine::Text> totalStars;
    engine::Vec4 starEarned{1.0f, 0.78f, 0.16f, 1.0f};
    engine::Vec4 starMissed{0.70f, 0.73f, 0.78f, 1.0f};

    /// Writes "UnloackedLevelsCount" = 1 when the store has no such key, and draws
    /// the buttons from the stored count before the screen is first drawn.
    void Awake() override;
    /// Publishes `instance` and draws the buttons from the stored count.
    void Start() override;
    void OnDestroy() override;

    /// Redraws the buttons from the stored count.
    void CheckForLocks();
    /// Redraws the buttons for `totalUnlocked` unlocked levels.
    void SetUnlockedLevelCount(int totalUnlocked);
    /// Shows the stored records and the stars of all levels.
    void ShowRecords();
    /// Handler of the level buttons: `_str` is the level number (from 1).
    void OnLevelClick(int _str);
    /// Handler of the back button (also the back key).
    void OnBackClick();
    void Update() override;

    /// True when the game has level `level`'s scene (its data is there).
    bool IsLevelAvailable(int level) const;

private:
    void ShowLockedNote(int level);
};

}  // namespace game
