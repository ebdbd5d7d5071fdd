/*
 * Answers the game's rewarded, interstitial and bottom native requests by building callbacks and
 * handing them to AdManager, the advert front. A rewarded or interstitial request puts a shared
 * flag in front of its callbacks, so the first end gets through and later ones are dropped. An
 * interstitial must first pass InterAdUtils and then the in-flight flag, which stays set until the
 * end arrives. The toast subscriptions made in Awake are undone in OnDestroy through the saved
 * front and handles.
 */
#include "ads/JNAdManager.h"

#include <memory>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "ads/InterAdUtils.h"
#include "core/kit/RZUtilities.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "sdk/GlentSDK.h"

void JNAdManager::Awake() {
  // At creation, not at the first frame: the request that makes this object may raise a toast
  // in the same call.
  AdManager* front = AdManager::Instance();
  // Kept for OnDestroy, which must remove the handles from the same front that issued them.
  front_ = front;
  engine::Ref<JNAdManager> self(this);
  // The lambda tests its Ref at call time, so an event that finds no facade shows no toast.
  networkToastHandle_ = front->NetworkInvalidToastEvent.Add([self] {
    if (JNAdManager* facade = self.get()) facade->OnNetworkInvalidToastEvent();
  });
  adFailedToastHandle_ = front->AdFailedToastEvent.Add([self] {
    if (JNAdManager* facade = self.get()) facade->OnAdFailedToastEvent();
  });
}

void JNAdManager::OnDestroy() {
  // Not Instance(): at the end of a run that would make a new front while objects go.
  if (AdManager* front = front_.get()) {
    front->NetworkInvalidToastEvent.Remove(networkToastHandle_);
    front->AdFailedToastEvent.Remove(adFailedToastHandle_);
  }
}

void JNAdManager::OnNetworkInvalidToastEvent() { Glentary::GlentSDK::ShowToastText(kNetworkToast); }
void JNAdManager::OnAdFailedToastEvent() { Glentary::GlentSDK::ShowToastText(kAdFailedToast); }

void JNAdManager::ShowRewardedAD(const std::string& pm, std::function<void(std::string)>,
                                 std::function<void(std::string)>, std::function<void(std::string)> closeCallBack,
                                 std::function<void(std::string, std::string)> rewardCallBack,
                                 std::function<void(std::string, int)> failCallBack) {
  // The first end wins: the reward and its close once, or the failure once.
  auto replied = std::make_shared<bool>(false);
  // The flag is shared by pointer because both actions are copied into std::function objects, and
  // every copy must see the same answer state.
  AdManager::Action done = [replied, closeCallBack, rewardCallBack] {
    if (std::exchange(*replied, true)) return;
    // Reward goes out before close; KorvaneAdManager grants on the first and sends its reply on
    // the second.
    Korvane::RZUtilities::SafeExecute(rewardCallBack, std::string(), std::string());
    Korvane::RZUtilities::SafeExecute(closeCallBack, std::string());
  };
  AdManager::Action failed = [replied, failCallBack] {
    if (std::exchange(*replied, true)) return;
    Korvane::RZUtilities::SafeExecute(failCallBack, std::string(), 0);
  };
  AdManager::Instance()->StartRewardAd(AdConfig::TU_Reward_Common, done, failed, true, pm);
}

bool JNAdManager::ShowInterstitialAD(const std::string& pm, std::function<void(bool)> closeCallBack) {
  auto close = [closeCallBack](bool shown) { Korvane::RZUtilities::SafeExecute(closeCallBack, shown); };
  // The two refusals below reply false before this call returns and leave the in-flight flag as it
  // was.
  if (!InterAdUtils::ShouldShowInterstitialAd(pm)) {
    close(false);
    return false;
  }
  if (mIsInterstitialAdLoading) {
    close(false);
    return false;
  }
  // Set before StartFullscreenAd: if an end came back inside that call, setting it afterwards
  // would leave the flag on and refuse later interstitials.
  mIsInterstitialAdLoading = true;
  engine::Log::Info("VelmoTuCache stop boss moving for fullscreen ad displaying");
  engine::Ref<JNAdManager> self(this);
  auto ended = std::make_shared<bool>(false);
  // The flag is cleared before the reply, so a reply may ask for the next interstitial.
  AdManager::Action done = [self, ended, close] {
    if (std::exchange(*ended, true)) return;
    engine::Log::Info("JNAdManager.showInterstitialAD() DoneCallback");
    // Counted before the reply, so a reply that asks again is measured against the new count and
    // cool-down. A failed show is not counted.
    InterAdUtils::OnInterAdShown();
    if (JNAdManager* facade = self.get()) facade->mIsInterstitialAdLoading = false;
    close(true);
  };
  AdManager::Action failed = [self, ended, close] {
    if (std::exchange(*ended, true)) return;
    engine::Log::Info("JNAdManager.showInterstitialAD() FailCallback");
    if (JNAdManager* facade = self.get()) facade->mIsInterstitialAdLoading = false;
    close(false);
  };
  AdManager::Instance()->StartFullscreenAd(AdConfig::TU_FullScreen_Common, {AdType::FullScreen, AdType::Interstitial},
                                           done, failed, false, pm);
  return true;
}

void JNAdManager::showNativeAdAtBottom(const std::string& pm, std::function<void()> onClose) {
  const int width = engine::Screen::width();
  // Full width in a 1080 by 210 shape: a width of 1080 gives 210, 540 gives 105. The cast drops
  // any fraction.
  const int height = static_cast<int>(static_cast<float>(width) / 1080.0f * 210.0f);
  const int x = 0;
  const int y = engine::Screen::height() - height;
  AdManager::Instance()->StartInfoFlowAd(
      AdConfig::TU_Native_Common, pm, AdManager::InfoFlowType::TypeWideSlim, x, y, width, height,
      [](int code) { engine::Log::Info(engine::Format("JNAdManager.showNativeAd() OnShow {0}", code)); },
      [](int code) { engine::Log::Info(engine::Format("JNAdManager.showNativeAd() onClick {0}", code)); },
      [onClose](int code) {
        engine::Log::Info(engine::Format("JNAdManager.showNativeAd() onClose {0}", code));
        Korvane::RZUtilities::SafeExecute(onClose);
      },
      [](int code) { engine::Log::Info(engine::Format("JNAdManager.showNativeAd() onFail {0}", code)); }, pm);
}

void JNAdManager::HideNativeAdAtBottom(const std::string& pm) {
  AdManager::Instance()->HideInfoFlowAd(AdConfig::TU_Native_Common, pm, true);
}
