#pragma once
// The single consent-gated door to the usage recorder, and the advert hooks the show logic
// calls around a full-screen advert.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvane {

class SDKUtil {
 public:
  SDKUtil() = delete;

  inline static const std::string PATH = "path_main";
  // Called just before a full-screen advert shows and when it is done or failed; empty.
  inline static std::function<void()> OnAdStart = [] {};
  inline static std::function<void()> OnAdEnd = [] {};
  // The advert front's banner hide (it sits above this layer and sets it when it starts).
  inline static std::function<void(int tu)> HideBannerAd;

  // Puts the event name under "event" (also when the record is then dropped), and hands the
  // record to the SDK only once the player has agreed to the privacy policy
  // ("privacy_policy" = 1). A bridge failure is logged; the record is lost.
  static void Record(const std::string& path, const std::string& eventName, std::map<std::string, std::string>& paramDic);
  // A record under "path_main" from alternating keys and values; a fault is logged.
  static void Event(const std::string& eventName, const std::vector<std::string>& args);
  // Asks the advert front to hide the banner (unit 0); the key is not used.
  static void HideBanner(const std::string& key);

  static void ShowBanner(const std::string&) {}
  static void StartNativeBannerListener() {}
  static void StartInterstitialTimer() {}
  static void SetInterstitialSpace(int) {}
  static void ShowIsInterstitial(const std::string&, const std::function<void()>&) {}
  static void ShowRewardVideo(const std::string&, const std::function<void()>&, const std::function<void()>&,
                              const std::function<void()>&) {}
  static void Log(const std::string&) {}
  static bool IsInterstitialReady(const std::string&) { return true; }
  static bool IsRewardVideoReady(const std::string&) { return true; }
};

}  // namespace Korvane
