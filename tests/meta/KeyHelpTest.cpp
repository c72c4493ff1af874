// The settings' key help shows only once a keyboard has been used: a phone's
// back key alone never brings it.
#include <gtest/gtest.h>

#include "meta/KeyHelp.h"
#include "meta/MenuTestFixture.h"

namespace {

class KeyHelpTest : public MenuTestFixture {
protected:
    KeyHelpTest() {
        engine::Engine::BuildScope build(engine_);
        keys_ = GetScene().CreateObject("ControlsKeys");
        GetScene().CreateObject("SettingsPanel")->AddComponent<game::KeyHelp>()->keys = keys_;
    }
    void Press(engine::Key key) {
        input_->InjectKey(key, true);
        Frames(1);
        input_->InjectKey(key, false);
        Frames(1);
    }
    engine::GameObject* keys_ = nullptr;
};

TEST_F(KeyHelpTest, TheKeysShowOnlyOnceAKeyOtherThanBackWentDown) {
    Frames(1);
    EXPECT_FALSE(keys_->ActiveSelf());
    Press(engine::Key::Back);
    EXPECT_FALSE(keys_->ActiveSelf()) << "a phone has a back key too";
    Press(engine::Key::H);
    EXPECT_TRUE(keys_->ActiveSelf());
    Frames(5);
    EXPECT_TRUE(keys_->ActiveSelf()) << "it stays for the rest of the run";
}

}  // namespace
