// Sound channels muted from the save, the sound switch, and the haptic pulse throttle.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/SaveFile.h"

using namespace Korvane;

namespace {

class SoundAndHaptics : public ::testing::Test, public datatest::DataTest {
 protected:
  ~SoundAndHaptics() override {
    for (int tag = 0; tag < 4; ++tag) GameProfileManager::ProfileEnd(static_cast<GameProfileManager::ProfileTag>(tag));
  }
  KorvaneGameCommercializationManager* Boot(CaptionData settings) {
    UseRealResources();
    engine::SaveFile(data.Path()).Save("UICaption", settings, "SECRET_Settings.es3");
    LifetimeData life;
    life.SavedVersion = 8;
    engine::SaveFile(data.Path()).Save("LifetimeData", life, "SECRET_UI_V1.es3");
    auto* object = engine::GameObject::Create("Services");
    auto* sound = object->AddComponent<GameSoundManager>();
    sound->soundSource = object->AddComponent<engine::AudioSource>();
    sound->musicSource = object->AddComponent<engine::AudioSource>();
    auto* root = object->AddComponent<KorvaneGameCommercializationManager>();
    runner.Frame();
    return root;
  }
};

TEST_F(SoundAndHaptics, AMutedStartComesBackWhenSoundIsSwitchedOn) {
  KorvaneGameCommercializationManager* root = Boot({0, 1, 1});
  GameSoundManager& sound = *root->GameSoundMgr;
  EXPECT_TRUE(sound.soundSource->mute());
  EXPECT_FALSE(sound.musicSource->mute());
  EXPECT_TRUE(sound.IsSoundOff());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

  root->GameDataSerializationMgr->SetSoundOn(true);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(sound.soundSource->mute());
  root->GameDataSerializationMgr->SetSoundOn(false);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(sound.soundSource->mute());
}

TEST_F(SoundAndHaptics, OneShotsPlayFromAClipOrAHolderAndNothingWithout) {
  KorvaneGameCommercializationManager* root = Boot({1, 1, 1});
  GameSoundManager& sound = *root->GameSoundMgr;
  sound.PlayOneSound(engine::AudioClipPtr{});
  sound.PlayOneSound(static_cast<const SoundClip*>(nullptr));
  auto* empty = engine::GameObject::Create("Empty")->AddComponent<SoundClip>();
  sound.PlayOneSound(empty);
  EXPECT_FALSE(sound.soundSource->isPlaying()) << "no clip: nothing";

  auto* holder = engine::GameObject::Create("Boom")->AddComponent<SoundClip>();
  holder->audioClip = engine::Resources::LoadAudioClip("Sounds/tnt_bomb");
  ASSERT_TRUE(holder->AudioClip());
  sound.PlayOneSound(holder);
  EXPECT_TRUE(sound.soundSource->isPlaying());
  sound.StopSound();
  EXPECT_FALSE(sound.soundSource->isPlaying());

  sound.PlayMusic(holder, 1.0f);
  EXPECT_TRUE(sound.musicSource->isPlaying());
  EXPECT_TRUE(sound.musicSource->loop);
  sound.StopMusic(1.0f);
  EXPECT_FALSE(sound.musicSource->isPlaying());
}

TEST_F(SoundAndHaptics, PulsesCloserThanATenthOfASecondAreDropped) {
  KorvaneGameCommercializationManager* root = Boot({1, 1, 1});
  EXPECT_TRUE(engine::Haptics::Current().active());
  const size_t before = engine::Haptics::Current().pulseCount();
  root->GameVibrationMgr->DoHaptic();
  runner.Frame(0.05);
  root->GameVibrationMgr->DoHaptic();
  runner.Frame(0.07);
  root->GameVibrationMgr->DoHaptic();
  EXPECT_EQ(engine::Haptics::Current().pulseCount() - before, 2u);

  root->GameDataSerializationMgr->SetVibrationOn(false);
  EXPECT_FALSE(engine::Haptics::Current().active());
}

TEST_F(SoundAndHaptics, VibrationOffInTheSaveSwitchesHapticsOff) {
  Boot({1, 1, 0});
  EXPECT_FALSE(engine::Haptics::Current().active());
}

}  // namespace
