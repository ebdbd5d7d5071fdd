// The placement gate's timers and tags.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/KorvaneAdManager.h"

namespace {

using Korvane::KorvaneAdManager;

class PlacementGateTest : public ::testing::Test, public adstest::AdsWorld {
 protected:
  PlacementGateTest() {
    // The timer is static and carries over between tests. A start value far above three seconds
    // makes the first UpdateData raise the event whatever ran before.
    KorvaneAdManager::timeElapsed2RewardedAdReadyCheck = 65535.0f;
    // The event is static and the callback captures this, so the destructor must remove the handle
    // before raised goes away.
    handle = KorvaneAdManager::actionRewardedAdValidState.Add([this](bool valid) { raised.push_back(valid); });
  }
  ~PlacementGateTest() override { KorvaneAdManager::actionRewardedAdValidState.Remove(handle); }
  int handle = 0;
  std::vector<bool> raised;
};

TEST_F(PlacementGateTest, TheValidStateEventComesAtOnceThenEveryThreeSecondsOutsidePlay) {
  KorvaneAdManager::UpdateData(0.016f);
  EXPECT_EQ(raised, (std::vector<bool>{true}));
  // 2.9 s is still short of three; the next 0.2 s brings the sum to 3.1 and raises the second
  // event.
  KorvaneAdManager::UpdateData(2.9f);
  EXPECT_EQ(raised.size(), 1u);
  KorvaneAdManager::UpdateData(0.2f);
  EXPECT_EQ(raised.size(), 2u);

  ingame->gameState = Korvane::GameState::PlayingCrush_Normal;
  // Although 3.1 s would be enough outside play, this call raises nothing and sets the timer back.
  // The 2.0 s after play then falls short, and 1.1 s more makes 3.1.
  KorvaneAdManager::UpdateData(3.1f);
  EXPECT_EQ(raised.size(), 2u) << "none during play";
  ingame->gameState = Korvane::GameState::Completed;
  KorvaneAdManager::UpdateData(2.0f);
  EXPECT_EQ(raised.size(), 2u) << "the timer restarted during play";
  KorvaneAdManager::UpdateData(1.1f);
  EXPECT_EQ(raised.size(), 3u);
}

TEST_F(PlacementGateTest, TagsNameTheirPositions) {
  EXPECT_EQ(KorvaneAdManager::GetRewardedAd_PlacementID(KorvaneAdManager::RewardedAdTag::giant_unlock_shop_car_R),
            "giant_unlock_shop_car_R");
  EXPECT_EQ(KorvaneAdManager::GetInterstitialAd_PlacementID(KorvaneAdManager::InterstitialAdTag::giant_rank_F),
            "giant_rank_F");
  EXPECT_TRUE(KorvaneAdManager::IsRequestInterstitialAdTagSettlement(KorvaneAdManager::InterstitialAdTag::giant_continue_F));
  EXPECT_FALSE(KorvaneAdManager::IsRequestInterstitialAdTagSettlement(KorvaneAdManager::InterstitialAdTag::giant_retry_F));
}

}  // namespace
