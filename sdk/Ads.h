#pragma once
// The one door of the game's advert code to the publisher SDK's advert machinery: the
// material manager (loads, cache, prices, full-screen shows), the view helper (banner,
// native, icon and own-network adverts) and the mediation manager (price peek). Each
// operation is one Java call, made on the caller's thread, posted in order to the SDK's one
// worker thread (loads and fetches), or posted to the Android UI thread (shows and views).
// Callbacks go to Java wrapped in new proxies (AdsProxies.h), which bring the answers back
// to the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/java/AndroidJavaClass.h"
#include "engine/java/AndroidJavaObject.h"
#include "sdk/Dictionary.h"
#include "sdk/WFSizeModel.h"

namespace Velmo {

class Ads {
 public:
  // What the facade's listeners implement; the proxies call them.
  class IOnFetchCallback {
   public:
    virtual ~IOnFetchCallback() = default;
    virtual void onSuccess() = 0;
    virtual void onFailed() = 0;
  };
  class IOnClickCallback {
   public:
    virtual ~IOnClickCallback() = default;
    virtual void onClick() = 0;
  };
  class IOnCloseCallback {
   public:
    virtual ~IOnCloseCallback() = default;
    virtual void onClose() = 0;
  };
  class IOnShownCallback {
   public:
    virtual ~IOnShownCallback() = default;
    virtual void onShown() = 0;
  };
  class IOnRewardCallback {
   public:
    virtual ~IOnRewardCallback() = default;
    virtual void onReward(float amount, const std::string& currency) = 0;
  };
  using FetchCallback = std::shared_ptr<IOnFetchCallback>;
  using ClickCallback = std::shared_ptr<IOnClickCallback>;
  using CloseCallback = std::shared_ptr<IOnCloseCallback>;
  using ShownCallback = std::shared_ptr<IOnShownCallback>;
  using RewardCallback = std::shared_ptr<IOnRewardCallback>;

  // The proxies (AdsProxies.h).
  class OnRewardAdFetchCallback;
  class OnInterstitialAdFetchCallback;
  class OnNativeAdFetchCallback;
  class OnBannerAdFetchCallback;
  class LoadMaterialCallBack;
  class OnAdClickCallback;
  class OnAdCloseCallback;
  class OnAdRewardCallback;
  class WFBannerAdListener;
  class WFNativeAdListener;

  static constexpr const char* kViewHelperClass = "com.wenfold.business.func.ostrel.MolvarAdHelper";
  static constexpr const char* kMediationClass = "com.android.utils.ostrel.sdk.Ostrel";

  // Made once by the bridge root, on the main thread; `dispatcher` is where the proxies post.
  Ads(const engine::AndroidJavaClass& core, std::shared_ptr<engine::MainThreadDispatcher> dispatcher);

  // Material manager.
  void Request_With_Callback(int mireloId, FetchCallback onFetchCallback);
  void requestAdsByNative(int mirelo_id, std::optional<WFSizeModel> size, FetchCallback onFetchCallback);
  void requestAdsByBanner(int mirelo_id, std::optional<WFSizeModel> size, FetchCallback onFetchCallback);
  void Request(int mireloId);
  void Request(int mireloId, int type);
  bool HasCache(int mireloId);
  // 0 without a Java call when there is no list.
  int getHighestEcpmMaterialSpace(const std::optional<std::vector<int>>& candidateTu);
  bool allowRequestMaterial(int mireloId);
  void showAdByReward(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                      CloseCallback onCloseCallback, RewardCallback onRewardCallback, bool record,
                      const std::optional<Dictionary>& extraInfo);
  void showAdByReward(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                      CloseCallback onCloseCallback, RewardCallback onRewardCallback);
  void showAdByInterstitial(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                            CloseCallback onCloseCallback, RewardCallback onRewardCallback, bool record,
                            const std::optional<Dictionary>& extraInfo);
  void showAdByInterstitial(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                            CloseCallback onCloseCallback, RewardCallback onRewardCallback);
  void fetchRewardAdByNet(int mireloId, FetchCallback onFetchCallback);
  void fetchInterstitialAdByNet(int mireloId, FetchCallback onFetchCallback);
  void fetchNativeAdByNet(int mireloId, FetchCallback onFetchCallback);
  void fetchBannerAdByNet(int mireloId, FetchCallback onFetchCallback);

  // View helper.
  void showAdsByBanner(int mirelo_id, int type, std::optional<WFSizeModel> size, ShownCallback onShownCallback,
                       ClickCallback onClickCallback, const std::optional<Dictionary>& extraInfo);
  void removeAdsByBanner();
  void showAdsByNative(const std::string& uniqueId, int mirelo_id, const std::string& customLayoutName, float left,
                       float top, std::optional<WFSizeModel> size, ShownCallback onShownCallback,
                       ClickCallback onClickCallback, CloseCallback onCloseCallback,
                       const std::optional<Dictionary>& extraInfo);
  void showAdsByNative(const std::string& uniqueId, int mirelo_id, int style, float left, float top,
                       std::optional<WFSizeModel> size, ShownCallback onShownCallback, ClickCallback onClickCallback,
                       CloseCallback onCloseCallback, const std::string& borderBackground, int borderPadding,
                       int borderCorner, const std::optional<Dictionary>& extraInfo);
  void showAdsByNativeAsPopup(int mirelo_id, const std::string& customLayoutName, ShownCallback onShownCallback,
                              ClickCallback onClickCallback, CloseCallback onCloseCallback,
                              const std::optional<Dictionary>& extraInfo);
  void removeAdsByNative();
  void onNativeAdViewShown(const std::string& uniqueId);
  void onNativeAdViewHidden(const std::string& uniqueId);
  void fetchIconAdByNet(int mirelo_id, FetchCallback onFetchCallback);
  void destroyIconAd(int mirelo_id);
  std::string getCurrentIconAdImageUrl(int mirelo_id);
  void clickOnCurrentIconAd(int mirelo_id);
  // Spelled so: the bridge's name and the Java method's differ.
  void loadVarnleAd(int adSlot, FetchCallback onFetchCallback);
  bool hasVarnelCache(int adSlot);
  void destroyVarnelCache(int adSlot);
  void recordVarnelAdImpression(int adSlot);
  void clickVarnelAd(int adSlot);
  std::string getVarnelIconUrl(int adSlot);
  std::string getVarnelAppName(int adSlot);
  std::string getVarnelPkgName(int adSlot);
  std::string getVarnelPID(int adSlot);
  int getVarnelSSPId(int adSlot);
  int getVarnelMediaType(int adSlot);
  double getVarnelEcpm(int adSlot);

  // Mediation manager.
  double getEcpmWithTu(int mireloId);

  void runInUiThread(std::function<void()> r);

  // Native view geometry as Android takes it: a size that is not positive matches the parent
  // (-1) in width and wraps the content (-2) in height.
  static int NativeWidth(const std::optional<WFSizeModel>& size);
  static int NativeHeight(const std::optional<WFSizeModel>& size);
  // The layout of the styled native show: 1 "full_v2", 2 "feeds_banner", 3 "full_v6",
  // 4 "full_bottom", else "default".
  static const char* StyleLayoutName(int style);

 private:
  // A posted call that raises is logged and runs `onFailure` on the Java thread, which posts
  // the failure answer to the main thread, so the caller never waits for an answer that
  // cannot come.
  void runInWorkThread(std::function<void()> call, std::function<void()> onFailure);
  void runInUiThread(std::function<void()> call, std::function<void()> onFailure);
  void runInWorkThread(std::function<void()> action) { runInWorkThread(std::move(action), nullptr); }
  std::function<void()> PostFailed(FetchCallback callback) const;
  struct ShowProxies {
    engine::JavaRef fetch, click, close, reward;
  };
  template <class FetchProxy>
  ShowProxies MakeShowProxies(FetchCallback fetch, ClickCallback click, CloseCallback close,
                              RewardCallback reward) const;
  template <class Callback>
  std::function<void()> PostShowFailed(const std::shared_ptr<Callback>& callback) const;

  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
  engine::AndroidJavaObject mOstrel;
  engine::AndroidJavaClass mMolvarPlayer;
  engine::AndroidJavaObject mActivity;
  engine::AndroidJavaObject mMolvarAdHelper;
  engine::AndroidJavaObject mExecutorService;
};

}  // namespace Velmo
