#pragma once
// The Java callback objects the advert bridge hands to the SDK. Each implements a named Java
// interface and forwards the SDK's calls, by method name, to the game-side callback it holds:
// load, fetch, click, close and reward answers are posted to the bridge's main-thread
// dispatcher and run there in a later frame; the banner and native view answers are passed
// on at once, on the SDK's thread. A proxy keeps no state of its own: a duplicate call from
// the SDK is passed on again.
#include <memory>
#include <string>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/java/AndroidJavaProxy.h"
#include "sdk/Ads.h"

namespace Velmo {

using DispatcherRef = std::shared_ptr<engine::MainThreadDispatcher>;

// A fetch proxy of one advert kind, answering onSuccess(ad) and onFailed().
class FetchProxy : public engine::AndroidJavaProxy {
 public:
  FetchProxy(const char* javaInterface, const char* logName, Ads::FetchCallback callback, DispatcherRef dispatcher);
  const Ads::FetchCallback mCallback;
};

class Ads::OnRewardAdFetchCallback : public FetchProxy {
 public:
  static constexpr const char* kInterface =
      "com.wenfold.business.func.ostrel.OstrelManager$OnIncentiveMaterialFetchCallback";
  OnRewardAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher);
};

class Ads::OnInterstitialAdFetchCallback : public FetchProxy {
 public:
  static constexpr const char* kInterface = "com.wenfold.business.func.ostrel.OstrelManager$OnPopupMaterialFetchCallback";
  OnInterstitialAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher);
};

class Ads::OnNativeAdFetchCallback : public FetchProxy {
 public:
  static constexpr const char* kInterface =
      "com.wenfold.business.func.ostrel.OstrelManager$OnEmbeddedMaterialFetchCallback";
  OnNativeAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher);
};

class Ads::OnBannerAdFetchCallback : public FetchProxy {
 public:
  static constexpr const char* kInterface = "com.wenfold.business.func.ostrel.OstrelManager$OnStripMaterialFetchCallback";
  OnBannerAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher);
};

class Ads::LoadMaterialCallBack : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.tavrik.android.mediation.api.LoadMaterialCallBack";
  LoadMaterialCallBack(FetchCallback callback, DispatcherRef dispatcher);
  const FetchCallback mCallback;
};

class Ads::OnAdClickCallback : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.tavrik.android.mediation.api.OnMaterialClickListener";
  OnAdClickCallback(ClickCallback callback, DispatcherRef dispatcher);
  const ClickCallback mCallback;
};

class Ads::OnAdCloseCallback : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.tavrik.android.mediation.api.OnMaterialCloseListener";
  OnAdCloseCallback(CloseCallback callback, DispatcherRef dispatcher);
  const CloseCallback mCallback;
};

class Ads::OnAdRewardCallback : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.tavrik.android.mediation.api.IIncentiveMaterialListener";
  OnAdRewardCallback(RewardCallback callback, DispatcherRef dispatcher);
  const RewardCallback mCallback;
};

// The view listeners call the game on the SDK's thread: what they reach must only post on.
class ViewListenerProxy : public engine::AndroidJavaProxy {
 public:
  ViewListenerProxy(const char* javaInterface, Ads::ShownCallback shown, Ads::ClickCallback click,
                    Ads::CloseCallback close);
  const Ads::ClickCallback mClickCallback;
  const Ads::CloseCallback mCloseCallback;
  const Ads::ShownCallback mShownCallback;
};

class Ads::WFBannerAdListener : public ViewListenerProxy {
 public:
  static constexpr const char* kInterface = "com.wenfold.business.ad.WFAdManager$WFBannerAdListener";
  WFBannerAdListener(ShownCallback shown, ClickCallback click, CloseCallback close)
      : ViewListenerProxy(kInterface, std::move(shown), std::move(click), std::move(close)) {}
};

class Ads::WFNativeAdListener : public ViewListenerProxy {
 public:
  static constexpr const char* kInterface = "com.wenfold.business.ad.WFAdManager$WFNativeAdListener";
  WFNativeAdListener(ShownCallback shown, ClickCallback click, CloseCallback close)
      : ViewListenerProxy(kInterface, std::move(shown), std::move(click), std::move(close)) {}
};

}  // namespace Velmo
