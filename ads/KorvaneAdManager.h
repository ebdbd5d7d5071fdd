#pragma once
// The only advert entry of the screens and the level flow: interstitial requests, the bottom
// native advert and the gate's timers. (The game-facing advert facade behind it comes with the
// advert orchestration; until then no advert is shown.)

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

  enum class InterstitialAdTag : std::int32_t {
    giant_continue_F = 0,
    giant_retry_F = 1,
    giant_exit_level_F = 2,
    giant_shop_exit_F = 3,
    giant_rank_F = 4,
    Count = 5,
  };
  enum class InterstitialAd_Result : std::int32_t {
    InterstitialAd_Refuse = 0,
    InterstitialAd_NotReady = 1,
    InterstitialAd_Close = 2,
    InterstitialAd_Fail = 3,
  };
  using InterstitialReply = std::function<void(InterstitialAdTag, InterstitialAd_Result)>;

  static constexpr std::string_view MainNativeAdPos = "main_native_ad_pos";
  static constexpr float timeIntervalRAdCheck = 3.0f;
  static constexpr std::array<std::string_view, 5> InterstitialAdTagStrs = {
      "giant_continue_F", "giant_retry_F", "giant_exit_level_F", "giant_shop_exit_F", "giant_rank_F"};

  inline static float timeElapsed2LastInterstitialAdFinished = 65535.0f;
  inline static float timeElapsed2RewardedAdFinished = 65535.0f;
  inline static float timeElapsed2RewardedAdReadyCheck = 65535.0f;
  inline static MulticastAction<bool> actionRewardedAdValidState;

  // Replies Close when an advert was shown and closed, otherwise Refuse; the level is unused.
  static void RequestInterstitialAd(InterstitialAdTag placementID, int level, const InterstitialReply& actionReply);
  // The bottom native advert, from the remote level limit on.
  static void ShowBannerAd(const std::string& position);
  static void UpdateData(float deltaTime);
};

}  // namespace Korvane
