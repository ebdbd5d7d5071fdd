#pragma once
// The show logic behind the advert front: loads the requested unit, picks by price which cached
// unit to show and as which kind, shows it through the typed facade, turns the SDK's callbacks
// into the caller's done or failed action on the main thread, refills the used unit and writes
// the funnel records. Also the native, banner, foreground and own-network shows.
// Each show ends once: the first of done and failed wins, and a show the SDK never answers
// (kShowAnswerSeconds) or never closes (kShowCloseSeconds) ends failed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdTaskQueue.h"
#include "ads/AdType.h"
#include "ads/VLAdLoadListener.h"
#include "ads/VelmoTuCache.h"
#include "sdk/WFAdListeners.h"

class VelmoHelper {
 public:
  using Action = std::function<void()>;
  using UnitAction = std::function<void(int)>;
  using CacheTuType = VelmoTuCache::CacheTuType;
  using VLAdLoadListener = ::VLAdLoadListener;
  static constexpr float kShowAnswerSeconds = 20.0f;
  static constexpr float kShowCloseSeconds = 600.0f;

  // The adapters only post their actions to the advert queue; nothing of the game runs inside
  // an SDK callback. A fetch failure during a show counts as a show failure.
  class VLRewardAdCallback : public Velmo::WFRewardedVideoAdListener {
   public:
    VLRewardAdCallback(Action onAdClose, Action onAdShowFail, Action onAdShowSuc);
    void onShowFailed(Velmo::WFAdError error) override;
    void onClose() override;
    void onSuccess() override;
    void onFailed() override;

   private:
    Action onAdClose_, onAdShowFail_, onAdShowSuc_;
    std::shared_ptr<AdTaskQueue> queue_;
  };
  class VLInterstitialAdListener : public Velmo::WFInterstitialAdListener {
   public:
    VLInterstitialAdListener(Action onAdClose, Action onAdShowFail, Action onAdShowSuc);
    void onShowFailed(Velmo::WFAdError error) override;
    void onClose() override;
    void onSuccess() override;
    void onFailed() override;
    void onReward(float amount, const std::string& currency) override;

   private:
    Action onAdClose_, onAdShowFail_, onAdShowSuc_;
    std::shared_ptr<AdTaskQueue> queue_;
  };
  class VLAdNativeListener : public Velmo::WFNativeAdListener {
   public:
    VLAdNativeListener(Action onClickCall, Action onShowSuc, Action onShowFail, Action onCloseAction);
    void onShowFailed(Velmo::WFAdError error) override;
    void onShown() override;
    void onClick() override;
    void onClose() override;

   private:
    Action mOnClickAction, mOnShownAction, mOnShowFailed, mOnCloseAction;
    std::shared_ptr<AdTaskQueue> queue_;
  };
  class VLAdBannerListener : public Velmo::WFBannerAdListener {
   public:
    VLAdBannerListener(Action onClickCall, Action onShowSuc, Action onShowFail);
    void onShowFailed(Velmo::WFAdError error) override;
    void onClick() override;

   private:
    Action mOnClickAction, mOnShownAction, mOnShowFailed;
    std::shared_ptr<AdTaskQueue> queue_;
  };

  VelmoHelper() = default;

  void StartRewardAd(int tu, Action onAdDone, Action onVideoAdFailed, bool showLoading, const std::string& position);
  void StartFullScreenAd(int tu, std::vector<AdType> adTypes, Action onAdDone, Action onVideoAdFailed,
                         bool showLoading, const std::string& position);

  void StartFeedsAd(int tu, const std::string& position, Action onAdDone, Action onAdFail);
  void StartNativePopupAd(int tu, const std::string& layoutName, Action onClick, Action onShow, Action onClose,
                          Action onFail, const std::string& position, const std::string& recordS);
  void ShowInfoFlowAd(int tu, const std::string& uniqueId, AdManager::InfoFlowType type, int x, int y, int width,
                      int height, UnitAction onShow, UnitAction onClose, UnitAction onClick, UnitAction onFail,
                      const std::string& position);
  void HideInfoFlowAd(int tu, const std::string& uniqueId, bool bCache);
  void showBannerAd(int tu, int gravity, Action onShow, const std::string& position);
  void hideBannerAd(int tu);
  void StartVarnelAd(int tu, Action onAdDone, Action onAdFailed);

  bool IsPlaying() const { return mIsInterstitialAdPlaying; }
  void OnMuteAudioAdStart() {}
  void OnMuteAudioAdFinish() {}

  static CacheTuType Convert(AdType type);
  static AdType Convert(CacheTuType type);
  static const char* AdTypeText(AdType type);
  static const char* AdTypeName(AdType type);
  // The bottom native layout of a layout type.
  static std::string InfoFlowLayout(AdManager::InfoFlowType type);
  // A random GUID, lower-case 8-4-4-4-12.
  static std::string NewRecordId();

  int lastBannerTu() const { return lastBannerTu_; }
  int lastNativeTu() const { return mLastNativeTu; }

 private:
  void DoShowFullScreenAd(int tu, const std::vector<AdType>& adTypes, Action onAdDone, Action onVideoAdFailed,
                          bool showLoading, const std::string& position);
  void LogAdPoint(const std::string& position, int status, int tu, AdType adType, const std::string& recordS);
  void WriteAdPoint(const std::string& position, int status, int tu, AdType adType, const std::string& recordS);
  void DoShowInfoFlowAd(int tu, const std::string& uniqueId, AdManager::InfoFlowType type, int x, int y, int width,
                        int height, UnitAction onShow, UnitAction onClick, UnitAction onClose, UnitAction onFail,
                        const std::string& position);

  bool mIsInterstitialAdPlaying = false;
  std::map<std::string, float> adTimeDic;
  int lastBannerTu_ = 0;
  int mLastNativeTu = 0;
};
