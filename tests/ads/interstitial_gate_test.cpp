// The interstitial frequency gate: the level test, the daily limit and its new day, the
// cool-down in game time, unparsable limits.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/InterAdUtils.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

// Each test gets its own AdsWorld and a fixed wall clock. The date comes from that clock, while
// the cool-down follows game time, which moves only when the runner steps frames.
class InterstitialGateTest : public ::testing::Test, public adstest::AdsWorld {
 protected:
  InterstitialGateTest() {
    fixedClock.Install();
    // Ten minutes before local midnight, so the daily limit test can step into the next day.
    fixedClock.SetLocal(2026, 3, 7, 23, 50);
  }
};

TEST_F(InterstitialGateTest, TheShownLevelMustReachTheRemoteLevel) {
  // The level compared is CurrentLevel plus one: 0 counts as 1, below the configured 2, and 1
  // counts as 2, which just reaches it.
  ingame->CurrentLevel = 0;
  EXPECT_FALSE(InterAdUtils::ShouldShowInterstitialAd("giant_retry_F"));
  ingame->CurrentLevel = 1;
  EXPECT_TRUE(InterAdUtils::ShouldShowInterstitialAd("giant_retry_F"));
  EXPECT_EQ(InterAdUtils::GetAdConfig().ToString(), "Level: 2, DailyLimit: 40, Cd: 60");
}

TEST_F(InterstitialGateTest, TheDailyLimitHoldsUntilTheNextLocalDay) {
  // A zero cool-down leaves the daily limit as the one thing that can refuse. It is set before the
  // first query because the limits are read once per run.
  device().SetABParam("CDUnidentified_interstitial", "0");
  for (int i = 0; i < 40; ++i) {
    // The gap must exceed the cool-down, not equal it, so even a cool-down of 0 needs game time to
    // move between two ads.
    runner.Frame(0.1);
    ASSERT_TRUE(InterAdUtils::CouldShowAd()) << "interstitial " << i + 1;
    InterAdUtils::OnInterAdShown();
  }
  runner.Frame(0.1);
  EXPECT_FALSE(InterAdUtils::CouldShowAd()) << "the 41st of the day";
  EXPECT_EQ(InterAdUtils::GetInterAdLastShowDate(), "2026-3-7");

  fixedClock.SetLocal(2026, 3, 8, 0, 1);
  // This query also performs the reset, so it has to come before the count is read as 0.
  EXPECT_TRUE(InterAdUtils::CouldShowAd());
  EXPECT_EQ(InterAdUtils::GetAdShowTimes(), 0) << "the check resets the count";
  InterAdUtils::OnInterAdShown();
  EXPECT_EQ(InterAdUtils::GetAdShowTimes(), 1);
  EXPECT_EQ(InterAdUtils::GetInterAdLastShowDate(), "2026-3-8");
}

TEST_F(InterstitialGateTest, TheCoolDownCountsGameSecondsAndIncludesItsEnd) {
  EXPECT_TRUE(InterAdUtils::CouldShowAd()) << "the first of a run is never held back";
  runner.Frame(0.25);
  InterAdUtils::OnInterAdShown();
  const float shownAt = engine::Time::time();
  runner.Frames(240, 0.25);  // steps exact in binary, so the gap is exactly 60
  ASSERT_EQ(engine::Time::time() - shownAt, 60.0f);
  EXPECT_FALSE(InterAdUtils::CouldShowAd()) << "exactly 60 s later";
  runner.Frame(0.125);
  EXPECT_TRUE(InterAdUtils::CouldShowAd()) << "a moment later";
}

TEST_F(InterstitialGateTest, AnUnparsableLimitGivesZero) {
  device().SetABParam("limited_number_interstitial", "abc");
  EXPECT_FALSE(InterAdUtils::CouldShowAd());
  EXPECT_EQ(InterAdUtils::GetAdConfig().DailyLimit, 0);
  device().SetABParam("limited_number_interstitial", "40");
  EXPECT_FALSE(InterAdUtils::CouldShowAd()) << "the limits are read once per run";
}

}  // namespace
