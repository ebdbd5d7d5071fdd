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

// Boot() writes settings and a save, puts the sound manager and the root on one object and runs
// the frame that starts them. Tests then switch settings through the save manager and watch the
// audio and haptics engines react.
class SoundAndHaptics : public ::testing::Test, public datatest::DataTest {
 protected:
  ~SoundAndHaptics() override {
    for (int tag = 0; tag < 4; ++tag) GameProfileManager::ProfileEnd(static_cast<GameProfileManager::ProfileTag>(tag));
  }
  // The three settings are sound, music and vibration in that order, with 0 for off: {0, 1, 1}
  // mutes only the sound source.
  KorvaneGameCommercializationManager* Boot(CaptionData settings) {
    UseRealResources();
    engine::SaveFile(data.Path()).Save("UICaption", settings, "SECRET_Settings.es3");
    LifetimeData life;
    life.SavedVersion = 8;
    engine::SaveFile(data.Path()).Save("LifetimeData", life, "SECRET_UI_V1.es3");
    auto* object = engine::GameObject::Create("Services");
    auto* sound = object->AddComponent<GameSoundManager>();
    // Both sources must be in place before the frame below, because the start applies the saved
    // mute settings to them.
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
  // With sound off the listener volume is 0, which silences everything, even though the music
  // source itself is not muted.
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

  // Switching on has to undo both the source's mute and the listener volume; restoring one would
  // leave the game silent.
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
  // The cast selects the overload that takes a holder; the call before it passes an empty clip
  // pointer instead.
  sound.PlayOneSound(static_cast<const SoundClip*>(nullptr));
  // This holder exists but has no clip set, which is a separate case from a null holder.
  auto* empty = engine::GameObject::Create("Empty")->AddComponent<SoundClip>();
  sound.PlayOneSound(empty);
  EXPECT_FALSE(sound.soundSource->isPlaying()) << "no clip: nothing";

  auto* holder = engine::GameObject::Create("Boom")->AddComponent<SoundClip>();
  holder->audioClip = engine::Resources::Load<const engine::AudioClip>("Sounds/tnt_bomb");
  // A clip that failed to load would make the playing check below fail for the wrong reason, so
  // the test stops here.
  ASSERT_TRUE(holder->AudioClip());
  sound.PlayOneSound(holder);
  EXPECT_TRUE(sound.soundSource->isPlaying());
  sound.StopSound();
  EXPECT_FALSE(sound.soundSource->isPlaying());

  sound.PlayMusic(holder, 1.0f);
  EXPECT_TRUE(sound.musicSource->isPlaying());
  EXPECT_TRUE(sound.musicSource->loop);
  // No frame runs between this call and the check, so the music has to stop at once.
  sound.StopMusic(1.0f);
  EXPECT_FALSE(sound.musicSource->isPlaying());
}

TEST_F(SoundAndHaptics, PulsesCloserThanATenthOfASecondAreDropped) {
  KorvaneGameCommercializationManager* root = Boot({1, 1, 1});
  EXPECT_TRUE(engine::Haptics::Current().active());
  // Pulses are counted as a difference, so those recorded before this point do not matter.
  const size_t before = engine::Haptics::Current().pulseCount();
  root->GameVibrationMgr->DoHaptic();
  runner.Frame(0.05);
  root->GameVibrationMgr->DoHaptic();
  // The third pulse comes 0.12 s after the first but only 0.07 s after the dropped one. It plays,
  // so the gap is measured from the last pulse played, not the last one asked for.
  runner.Frame(0.07);
  root->GameVibrationMgr->DoHaptic();
  EXPECT_EQ(engine::Haptics::Current().pulseCount() - before, 2u);

  root->GameDataSerializationMgr->SetVibrationOn(false);
  EXPECT_FALSE(engine::Haptics::Current().active());
}

// On Android 8 and later one waveform effect is built and every pulse replays it.
class AndroidHaptics : public SoundAndHaptics {
 protected:
  AndroidHaptics() {
    // The platform is set before Boot() because the effect is built during the start.
    engine::Haptics::Current().set_platform(engine::RuntimePlatform::Android);
    engine::Haptics::Current().set_androidApiLevel(30);
  }
  // Three pulses far enough apart to play; answers the pulses they left.
  std::vector<engine::HapticPulse> ThreePulses(KorvaneGameCommercializationManager* root) {
    const size_t before = engine::Haptics::Current().pulseCount();
    for (int i = 0; i < 3; ++i) {
      root->GameVibrationMgr->DoHaptic();
      // A gap of 0.2 s is well beyond the throttle's 0.1 s, so no pulse is dropped for being too
      // early.
      runner.Frame(0.2);
    }
    const auto& all = engine::Haptics::Current().pulses();
    // The result is a copy of the pulses recorded since the count was taken.
    return {all.begin() + static_cast<long>(before), all.end()};
  }
};

TEST_F(AndroidHaptics, TheEffectIsBuiltAtStartAndReplayedForEveryPulse) {
  KorvaneGameCommercializationManager* root = Boot({1, 1, 1});
  EXPECT_EQ(engine::Haptics::Current().effectsCreated(), 1) << "built during start-up";
  const auto pulses = ThreePulses(root);
  ASSERT_EQ(pulses.size(), 3u);
  for (const engine::HapticPulse& p : pulses) {
    EXPECT_EQ(p.output, engine::HapticOutput::AndroidEffect);
    // A shared ID shows that the pulses replay one effect instead of building their own.
    EXPECT_EQ(p.effectId, pulses[0].effectId);
  }
  EXPECT_EQ(engine::Haptics::Current().effectsCreated(), 1);
}

TEST_F(AndroidHaptics, SwitchedOnLaterTheFirstPulseBuildsTheEffectOnce) {
  KorvaneGameCommercializationManager* root = Boot({1, 1, 0});
  EXPECT_EQ(engine::Haptics::Current().effectsCreated(), 0);
  // Pulses asked for while haptics are off leave no record and build no effect either.
  EXPECT_TRUE(ThreePulses(root).empty()) << "haptics are off";
  root->GameDataSerializationMgr->SetVibrationOn(true);
  EXPECT_EQ(ThreePulses(root).size(), 3u);
  // The first of the three pulses built the effect and the other two reused it.
  EXPECT_EQ(engine::Haptics::Current().effectsCreated(), 1);
}

TEST_F(AndroidHaptics, BeforeAndroid8PulsesVibrateThePatternWithoutAnEffect) {
  // Android 8 is API level 26, so 25 is the last level without waveform effects. It replaces the
  // constructor's 30 before the start reads it.
  engine::Haptics::Current().set_androidApiLevel(25);
  KorvaneGameCommercializationManager* root = Boot({1, 1, 1});
  const auto pulses = ThreePulses(root);
  ASSERT_EQ(pulses.size(), 3u);
  for (const engine::HapticPulse& p : pulses) EXPECT_EQ(p.output, engine::HapticOutput::AndroidPattern);
  EXPECT_EQ(engine::Haptics::Current().effectsCreated(), 0);
}

TEST_F(SoundAndHaptics, VibrationOffInTheSaveSwitchesHapticsOff) {
  Boot({1, 1, 0});
  EXPECT_FALSE(engine::Haptics::Current().active());
}

}  // namespace
