#pragma once
// The game-facing advert facade behind the placement gate: turns rewarded, interstitial and
// bottom native requests into calls of the advert front, holds the interstitial in-flight flag
// and shows the network and advert-failure toasts. Each request is answered once.
#include <functional>
#include <string>

#include "core/kit/MonoSingleton.h"
#include "engine/core/Ref.h"

class AdManager;
#include "sdk/WFAdTypes.h"

class JNAdManager : public Korvane::MonoSingleton<JNAdManager> {
 public:
  static constexpr const char* kNetworkToast = "网络异常，请稍后重试~";
  static constexpr const char* kAdFailedToast = "小视频正在赶来的路上，请稍后再试~";

  // Shown and click callbacks are accepted and never called.
  void ShowRewardedAD(const std::string& pm, std::function<void(std::string)> shownCallBack,
                      std::function<void(std::string)> clickCallBack, std::function<void(std::string)> closeCallBack,
                      std::function<void(std::string, std::string)> rewardCallBack,
                      std::function<void(std::string, int)> failCallBack);
  // True when a show was started; closeCallBack(true) once it was shown and closed, else (false).
  bool ShowInterstitialAD(const std::string& pm, std::function<void(bool)> closeCallBack);
  void showNativeAdAtBottom(const std::string& pm, std::function<void()> onClose);
  void HideNativeAdAtBottom(const std::string& pm);

  void OnNetworkInvalidToastEvent();
  void OnAdFailedToastEvent();

  void showBannerAD(const std::string&) {}
  void hideBannerAD() {}
  bool hasCachedAds(Velmo::ADType) const { return true; }
  bool IsRewardedAdReady() const { return true; }
  bool ShouldShowInterAds() const { return false; }
  void set_ShouldShowInterAds(bool value) { m_shouldShowInterAds = value; }

  bool IsInterstitialAdLoading() const { return mIsInterstitialAdLoading; }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool mIsInterstitialAdLoading = false;
  bool m_shouldShowInterAds = false;
  int networkToastHandle_ = 0;
  int adFailedToastHandle_ = 0;
  engine::Ref<AdManager> front_;
};
