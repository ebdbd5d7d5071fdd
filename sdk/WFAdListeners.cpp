/*
 * Turns each callback of the default listeners into one info log line that starts with the slot
 * number. Reward amounts pass through a small formatter and errors through a name lookup. The
 * bodies are virtual, so a subclass that overrides a callback also drops its log line unless it
 * calls the base version.
 */
#include "sdk/WFAdListeners.h"

#include <charconv>

#include "engine/core/Log.h"

namespace Velmo {

namespace {

// std::to_chars ignores the locale and writes the shortest text that reads back as the same float:
// 0.5 gives "0.5" and 1.0 gives "1". It adds no terminator, so the string is built from the range
// up to end. If the conversion reports an error, the result is "0".
std::string Amount(float amount) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// Returns string literals, which the caller must not free. The switch has no default label, so a
// compiler can warn about a new enumerator left out; a value outside the listed ones falls through
// to the last return.
const char* WFAdErrorName(WFAdError error) {
  switch (error) {
    case WFAdError::WFAD_ERROR_LOAD_UNKNOWN: return "WFAD_ERROR_LOAD_UNKNOWN";
    case WFAdError::WFAD_ERROR_NO_CACHE: return "WFAD_ERROR_NO_CACHE";
    case WFAdError::WFAD_ERROR_LOAD_FAIL: return "WFAD_ERROR_LOAD_FAIL";
    case WFAdError::WFAD_ERROR_NO_NETWORK: return "WFAD_ERROR_NO_NETWORK";
  }
  return "WFAD_ERROR_LOAD_UNKNOWN";
}

// The "(Fetch)" suffix tells this line from the plain " onSuccess" of the reward, interstitial and
// splash listeners.
void WFAdLoadListener::onSuccess() { engine::Log::Info(Slot() + " onSuccess(Fetch)"); }
void WFAdLoadListener::onFailed() { engine::Log::Info(Slot() + " onFailed"); }

void WFRewardedVideoAdListener::onShowFailed(WFAdError error) {
  engine::Log::Info(Slot() + " onShowFailed" + WFAdErrorName(error));
}
// For slot 7, amount 0.5 and currency "USD" the line reads "7 onRewarded: 0.5, USD"; search logs
// for onRewarded, not onReward.
void WFRewardedVideoAdListener::onReward(float amount, const std::string& currency) {
  engine::Log::Info(Slot() + " onRewarded: " + Amount(amount) + ", " + currency);
}
void WFRewardedVideoAdListener::onClick() { engine::Log::Info(Slot() + " onAdsClick"); }
void WFRewardedVideoAdListener::onClose() { engine::Log::Info(Slot() + " onAdsClose"); }
void WFRewardedVideoAdListener::onSuccess() { engine::Log::Info(Slot() + " onSuccess"); }
void WFRewardedVideoAdListener::onFailed() { engine::Log::Info(Slot() + " onFailed"); }

void WFInterstitialAdListener::onShowFailed(WFAdError error) {
  engine::Log::Info(Slot() + " onShowFailed" + WFAdErrorName(error));
}
void WFInterstitialAdListener::onClick() { engine::Log::Info(Slot() + " onAdsClick"); }
void WFInterstitialAdListener::onClose() { engine::Log::Info(Slot() + " onAdsClose"); }
void WFInterstitialAdListener::onSuccess() { engine::Log::Info(Slot() + " onSuccess"); }
void WFInterstitialAdListener::onFailed() { engine::Log::Info(Slot() + " onFailed"); }
void WFInterstitialAdListener::onReward(float amount, const std::string& currency) {
  engine::Log::Info(Slot() + " onRewarded: " + Amount(amount) + ", " + currency);
}

void WFNativeAdListener::onShowFailed(WFAdError error) {
  engine::Log::Info(Slot() + " onShowFailed" + WFAdErrorName(error));
}
void WFNativeAdListener::onShown() { engine::Log::Info(Slot() + " onShown"); }
void WFNativeAdListener::onClick() { engine::Log::Info(Slot() + " onAdsClick"); }
// Logs "onClose", where the other listeners' close lines say "onAdsClose".
void WFNativeAdListener::onClose() { engine::Log::Info(Slot() + " onClose"); }

void WFBannerAdListener::onShowFailed(WFAdError error) {
  engine::Log::Info(Slot() + " onShowFailed" + WFAdErrorName(error));
}
void WFBannerAdListener::onClick() { engine::Log::Info(Slot() + " onAdsClick"); }

void WFSplashAdListener::onShowFailed(WFAdError error) {
  engine::Log::Info(Slot() + " onShowFailed" + WFAdErrorName(error));
}
void WFSplashAdListener::onClick() { engine::Log::Info(Slot() + " onAdsClick"); }
void WFSplashAdListener::onClose() { engine::Log::Info(Slot() + " onAdsClose"); }
void WFSplashAdListener::onSuccess() { engine::Log::Info(Slot() + " onSuccess"); }
void WFSplashAdListener::onFailed() { engine::Log::Info(Slot() + " onFailed"); }

}  // namespace Velmo
