/*
 * Checks that the two volume sliders, the stored percentages and the audio channel volumes agree
 * with each other. Each test builds a bare panel of two scrollbars and two texts, wires them to
 * VolumeSettings and runs a frame. After that a slider change goes straight to the store, the
 * channel and the read-out. The store holds whole percent while sliders and channels work from 0
 * to 1, so 0.25 is kept as 25.
 */
#include <gtest/gtest.h>

#include "meta/MenuTestFixture.h"
#include "meta/VolumeSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using engine::AudioChannel;
using game::VolumeSettings;

namespace {

class VolumeSettingsTest : public MenuTestFixture {
protected:
    engine::AudioSystem& Audio() { return *engine_.GetSystem<engine::AudioSystem>(); }
    void OpenPanel() {
        // The scope stays open until the method returns, so the four references below are assigned
        // while the build is still in progress.
        engine::Engine::BuildScope build(engine_);
        engine::Scene& scene = GetScene();
        engine::GameObject* canvas = &engine::UiFactory::CreateCanvas(scene)->GetGameObject();
        music_ = engine::UiFactory::CreateScrollbar(scene, "MusicVolume", canvas, engine::RectLayout{},
                                                    engine::ScrollbarDirection::LeftToRight);
        sfx_ = engine::UiFactory::CreateScrollbar(scene, "SfxVolume", canvas, engine::RectLayout{},
                                                  engine::ScrollbarDirection::LeftToRight);
        musicText_ = engine::UiFactory::CreateText(scene, "MusicVolumePercent", canvas, engine::RectLayout{}, "");
        sfxText_ = engine::UiFactory::CreateText(scene, "SfxVolumePercent", canvas, engine::RectLayout{}, "");
        auto* settings = scene.CreateObject("Settings")->AddComponent<VolumeSettings>();
        settings->musicSlider = music_;
        settings->sfxSlider = sfx_;
        settings->musicText = musicText_;
        settings->sfxText = sfxText_;
    }
    engine::Scrollbar* music_ = nullptr;
    engine::Scrollbar* sfx_ = nullptr;
    engine::Text* musicText_ = nullptr;
    engine::Text* sfxText_ = nullptr;
};

TEST_F(VolumeSettingsTest, FullVolumeUntilSetAndNothingStoredByLooking) {
    OpenPanel();
    Frames(1);
    EXPECT_EQ(music_->Value(), 1.0f);
    EXPECT_EQ(sfx_->Value(), 1.0f);
    EXPECT_EQ(Audio().ChannelVolume(AudioChannel::Music), 1.0f);
    // A missing key means full volume. Writing the default on opening would fail here although the
    // volume itself is right.
    EXPECT_FALSE(store_->HasKey("MusicVolume"));
    EXPECT_FALSE(store_->HasKey("SfxVolume"));
}

TEST_F(VolumeSettingsTest, SlidersStoreAndApplyAtOnce) {
    OpenPanel();
    Frames(1);
    // No frame runs between this call and the checks, so storing, applying and the text update all
    // have to happen inside SetValue.
    music_->SetValue(0.25f);
    EXPECT_EQ(store_->GetInt("MusicVolume"), 25);
    EXPECT_FLOAT_EQ(Audio().ChannelVolume(AudioChannel::Music), 0.25f);
    EXPECT_EQ(Audio().ChannelVolume(AudioChannel::Effects), 1.0f);
    sfx_->SetValue(0.0f);
    EXPECT_EQ(store_->GetInt("SfxVolume"), 0);
    EXPECT_EQ(Audio().ChannelVolume(AudioChannel::Effects), 0.0f);
    EXPECT_EQ(musicText_->GetText(), "25 %") << "the read-outs follow the sliders";
    EXPECT_EQ(sfxText_->GetText(), "0 %");
}

TEST_F(VolumeSettingsTest, StoredVolumesAreAppliedAtStartAndShownOnTheSliders) {
    store_->SetInt("MusicVolume", 40);
    store_->SetInt("SfxVolume", 250);  // damaged: clamped to full
    // No slider exists yet, so the channels take their levels from the store alone: 40 becomes
    // 0.4.
    VolumeSettings::Apply(engine_);
    EXPECT_FLOAT_EQ(Audio().ChannelVolume(AudioChannel::Music), 0.4f);
    EXPECT_EQ(Audio().ChannelVolume(AudioChannel::Effects), 1.0f);
    OpenPanel();
    Frames(1);
    EXPECT_FLOAT_EQ(music_->Value(), 0.4f);
    EXPECT_EQ(sfx_->Value(), 1.0f);
    EXPECT_EQ(musicText_->GetText(), "40 %");
    EXPECT_EQ(sfxText_->GetText(), "100 %");
    // The lower end is limited too: MusicVolume reads the store again and gives 0.0, not -0.03.
    store_->SetInt("MusicVolume", -3);
    EXPECT_EQ(VolumeSettings::MusicVolume(engine_), 0.0f);
}

}  // namespace
