/*
 * Runs the haptics code for desktop, Android and iOS in one process by telling it which platform
 * and API level to assume. Each pulse is recorded with the output that was chosen, and the tests
 * read that record, the count of created effects and the log. Every test makes its own Runner
 * before it asks for Haptics::Current(), and expects the counts to start from zero.
 */
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;

TEST(HapticsTest, DesktopPulsesAreLoggedAndCounted) {
  engine::testing::Runner runner;
  engine::testing::LogCapture cap;
  Haptics& h = Haptics::Current();
  EXPECT_EQ(h.platform(), RuntimePlatform::LinuxPlayer);
  h.Haptic(HapticTypes::MediumImpact);
  h.Haptic(HapticTypes::MediumImpact);
  ASSERT_EQ(h.pulseCount(), 2u);
  EXPECT_EQ(h.pulses()[0].output, HapticOutput::Desktop);
  EXPECT_EQ(h.pulses()[0].type, HapticTypes::MediumImpact);
  // Compares the entire log, so an extra message would fail the test as well as a missing one.
  EXPECT_EQ(cap.Texts(), (std::vector<std::string>{"Haptics: MediumImpact pulse", "Haptics: MediumImpact pulse"}));

  h.Haptic(HapticTypes::None);
  h.SetActive(false);
  h.Haptic(HapticTypes::HeavyImpact, true);
  EXPECT_EQ(h.pulseCount(), 2u) << "no pattern, or switched off: nothing";
  h.SetActive(true);
  // One call adds two pulses, taking the count from 2 to 4: the usual desktop one and a rumble on
  // controller 0, which comes last at index 3.
  h.Haptic(HapticTypes::HeavyImpact, true, 0);
  ASSERT_EQ(h.pulseCount(), 4u);
  EXPECT_EQ(h.pulses()[3].output, HapticOutput::Rumble);
  EXPECT_TRUE(cap.Contains("Haptics: rumble HeavyImpact on controller 0"));
}

TEST(HapticsTest, AndroidWaveformIsBuiltOnceAndReplayed) {
  engine::testing::Runner runner;
  Haptics& h = Haptics::Current();
  h.set_platform(RuntimePlatform::Android);
  h.set_androidApiLevel(26);
  const HapticPattern* medium = PatternOf(HapticTypes::MediumImpact);
  ASSERT_TRUE(medium);
  // A repeat index of -1 means play once, as on Android.
  VibrationEffect effect = h.CreateWaveform(medium->durationsMs, medium->amplitudes, -1);
  ASSERT_TRUE(effect.valid());
  for (int i = 0; i < 3; ++i) h.AndroidVibrate(effect);
  // Replaying reuses the effect, so three vibrations leave this at 1 and all carry the same effect
  // id.
  EXPECT_EQ(h.effectsCreated(), 1);
  ASSERT_EQ(h.pulseCount(), 3u);
  for (const HapticPulse& p : h.pulses()) {
    EXPECT_EQ(p.output, HapticOutput::AndroidEffect);
    EXPECT_EQ(p.effectId, effect.id);
  }
  // The facility's own pulse makes a fresh effect every time.
  h.Haptic(HapticTypes::MediumImpact);
  EXPECT_EQ(h.effectsCreated(), 2);
}

TEST(HapticsTest, BeforeApi26AndroidVibratesThePattern) {
  engine::testing::Runner runner;
  engine::testing::LogCapture cap;
  Haptics& h = Haptics::Current();
  h.set_platform(RuntimePlatform::Android);
  // Android gained VibrationEffect with level 26, so 25 is the highest level that must take the
  // older path: the pattern is passed on directly and no effect is created.
  h.set_androidApiLevel(25);
  h.Haptic(HapticTypes::Success);
  EXPECT_EQ(h.effectsCreated(), 0);
  ASSERT_EQ(h.pulseCount(), 1u);
  EXPECT_EQ(h.pulses()[0].output, HapticOutput::AndroidPattern);
  EXPECT_TRUE(cap.Contains("Haptics: Android vibrate, pattern of 4 steps, repeat -1"));
}

TEST(HapticsTest, IOSInitialisesOnceAndTriggers) {
  engine::testing::Runner runner;
  engine::testing::LogCapture cap;
  Haptics& h = Haptics::Current();
  h.set_platform(RuntimePlatform::IPhonePlayer);
  h.IOSInitializeHaptics();
  // The second call must do nothing: the exact log comparison below allows a single initialisation
  // line.
  h.IOSInitializeHaptics();
  h.Haptic(HapticTypes::MediumImpact);
  EXPECT_TRUE(h.iOSInitialized());
  ASSERT_EQ(h.pulseCount(), 1u);
  EXPECT_EQ(h.pulses()[0].output, HapticOutput::IOS);
  EXPECT_EQ(cap.Texts(), (std::vector<std::string>{"Haptics: iOS haptics initialised", "Haptics: iOS MediumImpact"}));
}

TEST(HapticsTest, InvalidWaveformsAreRefusedLikeAndroidDoes) {
  engine::testing::Runner runner;
  Haptics& h = Haptics::Current();
  struct Case {
    std::vector<long long> pattern;
    std::vector<int> amplitudes;
    int repeat;
    const char* problem;
  };
  // Each row breaks one rule. For a pattern of two steps the valid repeat indices are 0 and 1,
  // with -1 for none, so 2 and -2 are the nearest values on either side that must be refused.
  const Case cases[] = {
      {{}, {}, -1, "empty"},
      {{0, 40}, {0}, -1, "differ in length"},
      {{0, 40}, {0, 120}, 2, "repeat index 2 out of range"},
      {{0, 40}, {0, 120}, -2, "repeat index -2 out of range"},
      {{0, -5}, {0, 120}, -1, "negative duration"},
      {{0, 40}, {0, 300}, -1, "amplitude outside 0..255"},
  };
  for (const Case& c : cases) {
    engine::testing::LogCapture cap;
    VibrationEffect effect = h.CreateWaveform(c.pattern, c.amplitudes, c.repeat);
    EXPECT_FALSE(effect.valid()) << c.problem;
    EXPECT_TRUE(cap.Contains(LogLevel::Error, c.problem)) << c.problem;
    // A refused effect may still be passed on. That gives a warning and records no pulse, which is
    // why the count is still zero after all rows.
    h.AndroidVibrate(effect);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "without a valid effect"));
  }
  EXPECT_EQ(h.effectsCreated(), 0);
  EXPECT_EQ(h.pulseCount(), 0u);
}
