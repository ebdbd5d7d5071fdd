#pragma once
// The bridge to the publisher's advert mediation (unit registration, the cached price) and to
// the game's own activity for the cut-screen advert. Every mediation call catches and logs
// what the Java side raises and answers a neutral value. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/java/AndroidJavaObject.h"
#include "engine/java/AndroidJavaProxy.h"
#include "sdk/Dictionary.h"
#include "sdk/WFAdListeners.h"

class AdTaskQueue;

// Made at first use, one per run: its Java handles belong to that run's Android side.
class AdsExt {
 public:
  static std::shared_ptr<AdsExt> Instance();
  using Action = std::function<void()>;

  // The mediation's per-unit request rule; its Java methods answer constants.
  class CacheTuRequestStrategy : public engine::AndroidJavaProxy {
   public:
    static constexpr const char* kInterface = "com.tavrik.android.mediation.api.CacheTuRequestStrategy";
    explicit CacheTuRequestStrategy(int maxPid);
    const int mMaxPid;
  };
  // The cut-screen advert's reports, called on an Android thread: each only posts its action
  // to the advert queue; each is passed on once, and only the first of failed and close.
  class SplashAdListener : public engine::AndroidJavaProxy {
   public:
    static constexpr const char* kInterface = "com.game.vantix.skelda.CutScreenAdListener";
    SplashAdListener(Action onShown, Action onShowFailed, Action onClose, std::shared_ptr<AdTaskQueue> queue);
  };

  AdsExt();

  void CreateIncentiveSource(const std::vector<int>& tuArray);
  void CreatePopupSource(const std::vector<int>& tuArray);
  void CreateSplashSource(const std::vector<int>& tuArray);
  void CreateStripSource(const std::vector<int>& tuArray);
  void CreateEmbeddedSource(const std::vector<int>& tuArray);
  void SetCacheTuList(const std::vector<int>& tuList);
  // -2 when the mediation fails.
  double PeekMaterialEcpm(int tu);
  void LoadSplashAd(int tu, std::shared_ptr<Velmo::WFAdLoadListener> listener);
  void ShowSplashAd(int tu, Action onShown, Action onShowFail, Action onClose,
                    const std::optional<Velmo::Dictionary>& extInfo);
  void SetPrivacyPolicyState(bool hasAccepted);
  bool IsTimeToShowSwitchAd() const { return true; }

 private:
  void CreateSources(const char* operation, const char* javaMethod, const std::vector<int>& tuArray, bool embedded);
  engine::AndroidJavaObject MediationManager() const;

  engine::AndroidJavaObject mNativeAds;
  engine::AndroidJavaObject mActivity;
};
