#pragma once
// The interstitial frequency gate: no interstitial before a given shown level, not more than a
// daily number, and not within a cool-down (scaled game time) of the last one. The three limits
// are remote parameters read once per run; the day's count is kept in the stored preferences.
// Main thread only.
#include <cstdint>
#include <limits>
#include <string>

class InterAdUtils {
 public:
  InterAdUtils() = delete;
  static constexpr const char* TAG = "InterAdUtils";
  static constexpr const char* KEY_INTER_AD_SHOW_DATE = "INTER_AD_UTILS_KEY_INTER_AD_SHOW_DATE";
  static constexpr const char* KEY_INTER_AD_SHOW_TIMES = "INTER_AD_UTILS_KEY_INTER_AD_SHOW_TIMES";

  struct IntervalAdGateConfig {
    std::int32_t Level = 0;
    std::int32_t DailyLimit = 0;
    std::int32_t Cd = 0;
    std::string ToString() const;
  };

  // The level test, then CouldShowAd.
  static bool ShouldShowInterstitialAd(const std::string& position);
  // The daily count and the cool-down only.
  static bool CouldShowAd();
  static bool IsInterAdShowTimesReachLimit();
  static bool IsWithinCdTime();
  // Counts one interstitial for today and notes its time.
  static void OnInterAdShown();
  static const IntervalAdGateConfig& GetAdConfig();

  static std::string GetInterAdLastShowDate();
  static void SetInterAdLastShowDate(const std::string& date);
  static int GetAdShowTimes();
  static void SetAdShowTimes(int times);
  static void Dump();

  // Today's local date as the gate stores it ("yyyy-M-d").
  static std::string Today();
};
