#pragma once
// The only advert door of the screens and the level flow: the placement tags and their
// position texts, the rewarded and interstitial requests with their typed replies, the bottom
// native advert and the per-frame timers. Every request gets exactly one reply, on the main
// thread; a reward comes before its reply, at most once. A reply may come before the request
// call returns.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/kit/MulticastAction.h"

namespace Korvane {

class KorvaneAdManager {
 public:
  KorvaneAdManager() = delete;

  enum class RewardedAdTag : std::int32_t {
    giant_double_coin_R = 0,
    giant_onemore_car_R = 1,
    giant_unlock_giant_R = 2,
    giant_super_carcrush_R = 3,
    giant_tank_mainpage_R = 4,
    giant_plane_mainpage_R = 5,
    giant_unlock_shop_giant_R = 6,
    giant_upgrade_strength_R = 7,
    giant_upgrade_speed_R = 8,
    giant_upgrade_balance_R = 9,
    giant_unlock_shop_car_R = 10,
    Count = 11,
  };
  enum class InterstitialAdTag : std::int32_t {
    giant_continue_F = 0,
    giant_retry_F = 1,
    giant_exit_level_F = 2,
    giant_shop_exit_F = 3,
    giant_rank_F = 4,
    Count = 5,
  };
  enum class RewardedAd_Result : std::int32_t {
    RewardedAd_Close = 0,
    RewardedAd_Fail = 1,
  };
  // Only Refuse and Close are ever sent.
  enum class InterstitialAd_Result : std::int32_t {
    InterstitialAd_Refuse = 0,
    InterstitialAd_NotReady = 1,
    InterstitialAd_Close = 2,
    InterstitialAd_Fail = 3,
  };
  using RewardHandler = std::function<void(RewardedAdTag)>;
  using RewardedReply = std::function<void(RewardedAdTag, RewardedAd_Result)>;
  using InterstitialReply = std::function<void(InterstitialAdTag, InterstitialAd_Result)>;

  static constexpr std::string_view MainNativeAdPos = "main_native_ad_pos";
  static constexpr float timeIntervalRAdCheck = 3.0f;
  static constexpr float timeThresholdBetweenRAndF = 10.0f;
  static constexpr float timeThresholdBetweenShopFAndLastShopAd = 30.0f;
  static constexpr std::array<std::string_view, 5> InterstitialAdTagStrs = {
      "giant_continue_F", "giant_retry_F", "giant_exit_level_F", "giant_shop_exit_F", "giant_rank_F"};
  static constexpr std::array<std::string_view, 11> RewardedAdTagStrs = {
      "giant_double_coin_R",     "giant_onemore_car_R",       "giant_unlock_giant_R",  "giant_super_carcrush_R",
      "giant_tank_mainpage_R",   "giant_plane_mainpage_R",    "giant_unlock_shop_giant_R",
      "giant_upgrade_strength_R", "giant_upgrade_speed_R",    "giant_upgrade_balance_R", "giant_unlock_shop_car_R"};

  inline static float timeElapsed2LastInterstitialAdFinished = 65535.0f;
  inline static float timeElapsed2RewardedAdFinished = 65535.0f;
  inline static float timeElapsed2RewardedAdReadyCheck = 65535.0f;
  inline static float lastTimeShopAdPlay = -30.0f;
  // Raised with true about every 3 s outside active play; reward buttons refresh their look.
  inline static MulticastAction<bool> actionRewardedAdValidState;

  // Shown and closed: actionReward(tag), then actionReplyContinue(tag, RewardedAd_Close);
  // anything else: actionReplyContinue(tag, RewardedAd_Fail). The level changes nothing;
  // either callback may be empty.
  static void RequestRewardedAd(RewardedAdTag placementID, int level, const RewardHandler& actionReward,
                                const RewardedReply& actionReplyContinue);
  // Replies Close when an advert was shown and closed, otherwise Refuse.
  static void RequestInterstitialAd(InterstitialAdTag placementID, int level, const InterstitialReply& actionReply);
  // The bottom native advert, from the remote level limit on.
  static void ShowBannerAd(const std::string& position);
  static void UpdateData(float deltaTime);
  static bool IsRequestRewardedAdValid() { return true; }

  static std::string GetInterstitialAd_PlacementID(InterstitialAdTag placementID);
  static std::string GetRewardedAd_PlacementID(RewardedAdTag placementID);
  static bool IsRequestInterstitialAdTagSettlement(InterstitialAdTag placementID);
  static bool IsRequestShopInterstitialAdValid(InterstitialAdTag placementID);
};

}  // namespace Korvane
