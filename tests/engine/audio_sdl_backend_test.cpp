/*
 * Drives SdlAudioBackend under three conditions: a working dummy driver, a driver name that does
 * not exist, and a clip the decoder refuses. AudioDriver sets the environment variable before the
 * backend plays its first sound, which is when the device opens. It is declared first in each
 * test, so it is destroyed after the other locals and the variable stays in place while they shut
 * down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "audio_test_clips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;
using engine::testing::TestClip;

namespace {

// Picks SDL's audio driver for the test and restores the environment afterwards.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    // Copied into a string before setenv, because changing the environment may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    ::setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous_.empty())
      ::unsetenv("SDL_AUDIODRIVER");
    else
      ::setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
  }

 private:
  std::string previous_;
};

}  // namespace

TEST(SdlAudioBackendTest, PlaysStopsAndReusesChannelsOnADevice) {
  AudioDriver driver("dummy");
  SdlAudioBackend sdl;
  EXPECT_FALSE(sdl.deviceOpen()) << "the device opens at the first sound";
  AudioClipPtr clip = TestClip("tone", 5.0);
  VoiceId a = sdl.Play(clip, false, 1.0f, false);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(sdl.deviceOpen());
  VoiceId b = sdl.Play(clip, true, 0.5f, false);
  EXPECT_NE(a, b);
  EXPECT_TRUE(sdl.IsSounding(a));
  EXPECT_TRUE(sdl.IsSounding(b));
  sdl.Stop(a);
  // The clip lasts 5 s and no time is stepped here, so only the Stop call can have ended this
  // voice.
  EXPECT_FALSE(sdl.IsSounding(a));
  EXPECT_TRUE(sdl.IsSounding(b));
  sdl.Stop(a);  // a stale handle is ignored
  EXPECT_TRUE(sdl.IsSounding(b));
  // More voices than the first channel allocation.
  for (int i = 0; i < 40; ++i) EXPECT_NE(sdl.Play(clip, false, 1.0f, false), 0u);
}

TEST(SdlAudioBackendTest, WithoutADeviceItLogsOnceAndSourcesStillKeepTime) {
  AudioDriver driver("no_such_driver");
  engine::testing::LogCapture cap;
  engine::testing::Runner runner;
  AudioSystem::Current().SetBackend(std::make_unique<SdlAudioBackend>());
  AudioSource* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
  s->clip = TestClip("beep", 0.5);
  s->Play();
  s->PlayOneShot(s->clip);
  EXPECT_TRUE(s->isPlaying());
  // Five frames of 0.1 s add up to the clip's 0.5 s, so playing ends by the clock although nothing
  // was heard.
  runner.Frames(5, 0.1);
  EXPECT_FALSE(s->isPlaying());
  int lines = 0;
  for (const std::string& text : cap.Texts())
    if (text.rfind("Audio: no audio device", 0) == 0) ++lines;
  // Play and PlayOneShot both asked for sound, yet the missing device is reported a single time.
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "sound is silent"));
}

TEST(SdlAudioBackendTest, UndecodableClipLogsAndIsNotHeard) {
  AudioDriver driver("dummy");
  engine::testing::LogCapture cap;
  SdlAudioBackend sdl;
  // Header says IEEE float with 16 bits, which the decoder refuses.
  AudioClipPtr odd = AudioClip::FromMemory("odd", engine::testing::WavBytes(0.2, 1, 22050, -1, 3));
  // Loading succeeds, so the bad encoding only shows up when Play has to decode the clip and
  // returns 0.
  ASSERT_TRUE(odd);
  EXPECT_EQ(sdl.Play(odd, false, 1, false), 0u);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Audio: cannot decode \"odd\""));
}
