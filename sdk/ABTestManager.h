#pragma once
// Triggers the publisher's preset diversions at launch and reads the typed remote advert
// parameters, each afresh from the SDK, with its default and parse rule.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/kit/Singleton.h"

namespace mainland {

class ABTestManager : public Korvane::Singleton<ABTestManager> {
 public:
  // "DIV_PRESET_1" to "DIV_PRESET_5", in order.
  void Init();
  // The parameter as a whole number (sign and digits, blanks around allowed); the default
  // when it does not parse.
  std::int32_t GetParamIntValue(std::string_view paramName, std::int32_t defaultValue) const;

  bool IsNativeBiJia() const { return Flag("nativefullscreen"); }
  bool IsFullscreenRewardBiJia() const { return Flag("fullscreen_reward"); }
  std::int32_t ShowLevelNativeAdLimit() const { return GetParamIntValue("level_id_native", 3); }
  bool IsShowNativeAd(int level, int chapterId) const;
  bool IsSwitchAdOpen() const { return true; }
  std::int32_t GetSplashGapTime() const;
  std::int32_t GetSplashTimeInterval() const { return GetParamIntValue("splash_time_interval", 5); }
  float GetSplashEcpmLimit() const;
  bool IsTestNativeAd() const { return Flag("native_ad_optimize_0322"); }
  std::int32_t GetTuCacheStrategy() const { return GetParamIntValue("cache_tu_request_0308", 0); }
  std::int32_t GetVarnelLimitCount() const { return GetParamIntValue("varnel_app_limit", 3); }
  bool IsOpt3NativeTest() const { return GetParamIntValue("new_native_ad_0322", 0) == 1; }
  bool IsTestPurchaseEntry() const { return Flag("new_purchace_entrance_0322"); }
  static bool IsTestInterstitialAd() { return Flag("new_interstitial_ad_0322"); }
  static bool IsTestVarnel1() { return Text("varnel_0329", "0") == "1"; }
  static bool IsTestVarnel2() { return Text("varnel_0329", "0") == "2"; }
  std::int32_t GetDrevoShowTime() const { return GetParamIntValue("varnel_limit_time", 20); }
  std::int32_t GetInterstitialInterval() const { return GetParamIntValue("CD_ingame_interstitial", 120); }
  bool IsShowNativeBottomAds() const { return GetParamIntValue("native_ad_0608", 0) == 1; }
  std::int32_t GetNativeStartLevel() const { return GetParamIntValue("native_ad_start", 2); }
  std::int32_t GetNativeAdDuration() const { return GetParamIntValue("native_ad_duration", 10); }
  std::int32_t GetNativeAdInterval() const { return GetParamIntValue("native_ad_interval", 50); }

  // A whole number or a decimal number, locale-independent; nothing when the text is not one.
  static bool ParseInt(std::string_view text, std::int32_t& out);
  static bool ParseFloat(std::string_view text, float& out);

 private:
  static std::string Text(std::string_view name, std::string_view defaultValue);
  // True only for exactly "1"; the SDK is asked with "0" as the default.
  static bool Flag(std::string_view name) { return Text(name, "0") == "1"; }
};

}  // namespace mainland
