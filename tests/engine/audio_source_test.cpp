/*
 * Checks the timing, volume, pausing and lifetime of AudioSource without any sound device. A test
 * makes a source, starts sounds on it, steps the runner in frames of 0.1 s, and then compares what
 * the source reports with the voices the silent backend holds. The two views can differ on
 * purpose: a delayed sound counts as playing before it has a voice, and a paused source keeps its
 * voices while reporting that it is not playing.
 */
#include <gtest/gtest.h>

#include "audio_test_clips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;
using engine::testing::TestClip;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource* MakeSource(const char* name = "speaker") {
    AudioSource* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // Turned off so that the backend's play count holds only what the test itself starts.
    s->playOnAwake = false;
    return s;
  }
  const SilentAudioBackend& Output() {
    // The cast is unchecked: it relies on the active backend being a SilentAudioBackend, so a test
    // that installs another backend must not call this.
    return static_cast<SilentAudioBackend&>(AudioSystem::Current().backend());
  }
  // Steps frames of 0.1 s.
  void Seconds(double s) { runner.Frames(static_cast<int>(s * 10 + 0.5), 0.1); }

  // GoogleTest builds a new fixture for each test, so each one gets its own Runner, constructed
  // before the body runs and destroyed after it.
  engine::testing::Runner runner;
};

}  // namespace

TEST_F(AudioSourceTest, PlayLastsTheClipLengthOnTheClock) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("beep", 0.5);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Output().voices().size(), 1u);
  // 0.4 * 10 + 0.5 is 4.5, cut to 4 frames; the added half keeps a product just under a whole
  // number from losing a frame.
  Seconds(0.4);
  EXPECT_TRUE(s->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Output().voices().empty()) << "the ended voice is released";
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeNotTheGameTimeScale) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("beep", 0.5);
  Time::set_timeScale(0.1f);
  s->Play();
  // At a scale of 0.1 these five frames are only 0.05 s of game time, so a sound timed by the game
  // clock would still be playing here.
  Seconds(0.5);
  EXPECT_FALSE(s->isPlaying());
  Time::set_timeScale(1);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
  AudioSource* s = MakeSource();
  AudioClipPtr boom = TestClip("boom", 0.5);
  s->PlayOneShot(boom);
  Seconds(0.2);
  s->PlayOneShot(boom);
  s->clip = TestClip("music", 2.0);
  s->Play();  // the main sound does not cut the one-shots
  EXPECT_EQ(Output().voices().size(), 3u);
  EXPECT_EQ(Output().playCount(), 3);
  // The clock reaches 0.6 s. The first one-shot ended at 0.5 s, the second runs from 0.2 to 0.7 s
  // and the music until 2.2 s, which leaves two voices.
  Seconds(0.4);
  EXPECT_EQ(Output().voices().size(), 2u) << "the first one-shot ended, the second plays on";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Output().voices().empty());
}

TEST_F(AudioSourceTest, OneShotAloneKeepsTheSourcePlayingUntilItEnds) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(TestClip("glass", 0.3));
  Seconds(0.2);
  EXPECT_TRUE(s->isPlaying());
  // The total is now 0.3 s, the length of the one-shot; with no main clip set, nothing else keeps
  // the source playing.
  Seconds(0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopNeverEndsAndPlayRestartsIt) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("engine", 0.5);
  s->loop = true;
  s->Play();
  // A hundred frames, twenty times the clip's length, so a sound that did not loop would have
  // ended long before.
  Seconds(10);
  EXPECT_TRUE(s->isPlaying());
  // An assert, because the next check dereferences begin(), which is not valid on an empty map.
  ASSERT_EQ(Output().voices().size(), 1u);
  EXPECT_TRUE(Output().voices().begin()->second.loop);
  s->Play();
  EXPECT_EQ(Output().voices().size(), 1u) << "the restart replaces the main sound";
  // The play count adds up starts, not live voices: the first Play and the restart make two while
  // one voice remains.
  EXPECT_EQ(Output().playCount(), 2);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("music", 1.0);
  s->set_volume(0.5f);
  s->set_mute(true);
  s->Play();
  s->PlayOneShot(TestClip("coin", 1.0));
  EXPECT_TRUE(s->isPlaying());
  for (const auto& [id, v] : Output().voices()) EXPECT_EQ(v.volume, 0.0f) << v.clip;
  s->set_mute(false);
  // The one-shot follows the source's volume as the main sound does, so both voices return to 0.5
  // rather than to full volume.
  for (const auto& [id, v] : Output().voices()) EXPECT_EQ(v.volume, 0.5f) << v.clip;
  Seconds(1);
  EXPECT_FALSE(s->isPlaying()) << "a muted sound still ends on time";
}

TEST_F(AudioSourceTest, ListenerVolumeScalesEverySource) {
  AudioSource* a = MakeSource("a");
  AudioSource* b = MakeSource("b");
  a->clip = b->clip = TestClip("music", 1.0);
  a->Play();
  // Set between the two Play calls, so the checks cover a voice that is already sounding and one
  // that starts while the listener is at zero.
  AudioListener::set_volume(0);
  b->Play();
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  for (const auto& [id, v] : Output().voices()) EXPECT_EQ(v.volume, 0.0f);
  EXPECT_TRUE(a->isPlaying() && b->isPlaying());
  AudioListener::set_volume(1);
  for (const auto& [id, v] : Output().voices()) EXPECT_EQ(v.volume, 1.0f);
}

TEST_F(AudioSourceTest, DelayedPlayStartsWhenDue) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("jingle", 0.5);
  // The sound is due at 0.3 s and lasts 0.5 s, so the steps below look just before the start
  // (0.2), at the start (0.3), before the end (0.7) and at the end (0.8).
  s->PlayDelayed(0.3f);
  EXPECT_TRUE(s->isPlaying()) << "a scheduled sound counts as playing";
  Seconds(0.2);
  EXPECT_TRUE(Output().voices().empty());
  Seconds(0.1);
  EXPECT_EQ(Output().voices().size(), 1u);
  Seconds(0.4);
  EXPECT_TRUE(s->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(s->isPlaying());

  s->PlayDelayed(1.0f);
  s->Stop();
  // Runs past the 1 s delay; the count stays at 1, from the first delayed play above.
  Seconds(1.5);
  EXPECT_EQ(Output().playCount(), 1) << "a stopped schedule never sounds";
}

TEST_F(AudioSourceTest, PlayWithADelayInSamplesIsADelayedPlay) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("jingle", 0.5);
  // The delay is given as a number of samples, so 0.3 s is multiplied by the rate; the cast makes
  // it the integer argument and drops any part of a sample.
  s->Play(static_cast<std::uint64_t>(0.3 * AudioSource::kDelaySampleRate));
  EXPECT_TRUE(s->isPlaying());
  Seconds(0.2);
  EXPECT_TRUE(Output().voices().empty());
  Seconds(0.1);
  EXPECT_EQ(Output().voices().size(), 1u);
}

TEST_F(AudioSourceTest, MissingClipLogsAndPlaysNothing) {
  engine::testing::LogCapture cap;
  AudioSource* s = MakeSource();
  s->clip = Resources::Load<const AudioClip>("Sounds/no_such_sound");
  EXPECT_FALSE(s->clip);
  s->Play();
  s->PlayOneShot(nullptr);
  s->PlayDelayed(0.5f);
  // Steps beyond the 0.5 s delay, to show that PlayDelayed without a clip left nothing scheduled.
  Seconds(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Output().playCount(), 0);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no sound 'Sounds/no_such_sound'"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "AudioSource speaker: Play without a clip"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "AudioSource speaker: PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundWhereItWas) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("music", 0.5);
  s->Play();
  s->PlayOneShot(TestClip("boom", 0.5));
  Seconds(0.2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  for (const auto& [id, v] : Output().voices()) EXPECT_TRUE(v.paused);
  // Twice the clip's length passes while paused. The sound has used 0.2 s of its 0.5 s, so after
  // UnPause it must last exactly 0.3 s more.
  Seconds(1);
  s->UnPause();
  for (const auto& [id, v] : Output().voices()) EXPECT_FALSE(v.paused);
  Seconds(0.2);
  EXPECT_TRUE(s->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySource) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("music", 0.5);
  s->Play();
  Seconds(0.2);
  AudioListener::set_pause(true);
  EXPECT_TRUE(AudioListener::pause());
  // Started while the listener is paused: its voice must begin paused, with its full 0.5 s still
  // to run.
  AudioSource* late = MakeSource("late");
  late->clip = TestClip("coin", 0.5);
  late->Play();
  for (const auto& [id, v] : Output().voices()) EXPECT_TRUE(v.paused) << v.clip;
  Seconds(2);
  EXPECT_TRUE(s->isPlaying()) << "sources stay playing, their time held";
  AudioListener::set_pause(false);
  Seconds(0.2);
  EXPECT_TRUE(s->isPlaying());
  // Since the pause ended 0.3 s have passed. The first source had 0.2 s behind it and ends now,
  // while the late one still has 0.2 s left.
  Seconds(0.1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(late->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
  engine::testing::LogCapture cap;
  AudioSource* s = MakeSource();
  s->clip = TestClip("music", 5);
  s->Play();
  // Deactivating the object stops the sound outright: the voice is released, not held as Pause
  // would hold it.
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Output().voices().empty());
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "AudioSource speaker: Play on a disabled source plays nothing"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
  GameObject* go = GameObject::Create("jukebox");
  // Inactive while the sources are added, so clip and playOnAwake are set before the source is
  // first enabled and the flag is read.
  go->SetActive(false);
  auto* on = go->AddComponent<AudioSource>();
  on->clip = TestClip("music", 1);
  auto* off = go->AddComponent<AudioSource>();
  off->clip = on->clip;
  off->playOnAwake = false;
  go->SetActive(true);
  EXPECT_TRUE(on->isPlaying());
  EXPECT_FALSE(off->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectReleasesItsVoices) {
  AudioSource* s = MakeSource();
  s->clip = TestClip("music", 5);
  s->loop = true;
  s->Play();
  Destroy(&s->gameObject());
  // The destruction is carried out during a frame, so the voices are checked after one has run.
  // The clip loops, so it could not have ended by itself.
  runner.Frame();
  EXPECT_TRUE(Output().voices().empty());
}
