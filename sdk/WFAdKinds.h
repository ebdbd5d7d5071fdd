/*
 * Declares one class of static functions per advert format, plus the adapters that carry a show's
 * arguments across an asynchronous load. In a load-and-show, a nested load listener keeps the
 * caller's listener and the show parameters until the fetch answers through onSuccess or onFailed.
 * The reward, interstitial, banner and splash adapters fix those values at construction, while the
 * native one is filled field by field and handed to a private helper. VarnelAd and IconAd have
 * neither a show function nor an adapter: their callers load by id, then read or act on the
 * result.
 */
#pragma once
// The facade's advert kinds. Each show first checks the cache, then the network, and reports
// a failure synchronously through the listener (a default one when none is given); otherwise
// it calls the advert bridge. Load-then-show loads first when nothing is cached and shows
// from the load's success. All on the main thread; the kinds hold no state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/WFAdListeners.h"

namespace Velmo {

using Extra = std::optional<Dictionary>;

// Load and show take the same listener type, because WFRewardedVideoAdListener also implements the
// fetch callbacks; one object can follow an advert from load to close.
class RewardAd {
 public:
  // Has a slot of its own, inherited through WFAdLoadListener and separate from the slot inside
  // the wrapped listener, so setting one does not set the other.
  class RewardAdLoadListener : public WFAdLoadListener {
   public:
    // Listener and extra come in by value: the fetch may end after the caller has returned, so the
    // adapter must not lean on the caller's variables.
    RewardAdLoadListener(int slot, std::shared_ptr<WFRewardedVideoAdListener> listener, Extra extraInfo);
    void onSuccess() override;
    void onFailed() override;
    // The pointer cannot be reseated, but the listener behind it is not const, so its callbacks
    // and set_adSlot remain callable.
    const std::shared_ptr<WFRewardedVideoAdListener> listener;
    const Extra extraInfo;
  };
  static void loadRewardedVideoAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener);
  static void showRewardedVideoAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener, const Extra& extraInfo);
  static void loadAndShowRewardAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener, const Extra& extraInfo);
  static bool hasCache(int adSlot);
};

// Built like RewardAd. The interstitial listener also implements the reward callback, so it can
// receive a reward as well.
class InterstitialAd {
 public:
  class InterstitialAdLoadListener : public WFAdLoadListener {
   public:
    InterstitialAdLoadListener(int slot, std::shared_ptr<WFInterstitialAdListener> listener, Extra extraInfo);
    void onSuccess() override;
    void onFailed() override;
    const std::shared_ptr<WFInterstitialAdListener> listener;
    const Extra extraInfo;
  };
  static void loadInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener);
  static void showInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener, const Extra& extraInfo);
  static void loadAndShowInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener,
                                        const Extra& extraInfo);
  static bool hasCache(int adSlot);
};

// WFBannerAdListener has no fetch callbacks, so the plain load takes a WFAdLoadListener instead.
class BannerAd {
 public:
  static WFSizeModel DefaultSize() { return {320, 50}; }
  class BannerAdLoadListener : public WFAdLoadListener {
   public:
    // Takes a plain WFSizeModel where the public functions take an optional one, so a missing size
    // has to be settled before the adapter is built.
    BannerAdLoadListener(int slot, std::shared_ptr<WFBannerAdListener> listener, BannerShowType type,
                         WFSizeModel size, Extra extraInfo);
    void onSuccess() override;
    void onFailed() override;
    const std::shared_ptr<WFBannerAdListener> listener;
    const BannerShowType type;
    const WFSizeModel size;
    const Extra extraInfo;
  };
  static void loadBannerAd(int adSlot, std::optional<WFSizeModel> size, std::shared_ptr<WFAdLoadListener> listener);
  static void showBannerAd(int adSlot, BannerShowType type, std::optional<WFSizeModel> size,
                           std::shared_ptr<WFBannerAdListener> listener, const Extra& extraInfo);
  static void loadAndShowBannerAd(int adSlot, BannerShowType type, std::optional<WFSizeModel> size,
                                  std::shared_ptr<WFBannerAdListener> listener, const Extra& extraInfo);
  static void removeBannerAd();
  static bool hasCache(int adSlot);
};

class NativeAd {
 public:
  // One adapter serves the styled, layout and popup forms, which fill different fields: the styled
  // form brings a style and border values but no layout name, and the popup form brings no
  // uniqueId or position. The fields are mutable, so set them before the load starts; the
  // callbacks take no arguments and can work only from what is stored here.
  class NativeAdLoadListener : public WFAdLoadListener {
   public:
    void onSuccess() override;
    void onFailed() override;
    std::string uniqueId;
    std::shared_ptr<WFNativeAdListener> listener;
    int style = 0;
    // Stays optional, unlike the banner adapter's size, so "no size given" survives until the
    // show.
    std::optional<WFSizeModel> size;
    float leading = 0, top = 0;
    std::string customLayoutName, borderBackground;
    int borderPadding = 0, borderCorner = 0;
    // The layout and popup forms both carry a customLayoutName, so the name alone cannot tell them
    // apart.
    bool showByPopup = false;
    Extra extraInfo;
  };
  static void loadNativeAd(int adSlot, std::optional<WFSizeModel> size, std::shared_ptr<WFAdLoadListener> listener);
  // The styled form.
  static void showNativeAd(const std::string& uniqueId, int adSlot, int style, float leading, float top,
                           std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                           const std::string& borderBackground, int borderPadding, int borderCorner,
                           const Extra& extraInfo);
  // The layout form.
  static void showNativeAd(const std::string& uniqueId, int adSlot, const std::string& customLayoutName, float leading,
                           float top, std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                           const Extra& extraInfo);
  // Takes no size, whereas the load-and-show popup form does.
  static void showNativeAdByPopup(int adSlot, const std::string& customLayoutName,
                                  std::shared_ptr<WFNativeAdListener> listener, const Extra& extraInfo);
  static void loadAndShowNativeAd(const std::string& uniqueId, int adSlot, int style, float leading, float top,
                                  std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                                  const std::string& borderBackground, int borderPadding, int borderCorner,
                                  const Extra& extraInfo);
  static void loadAndShowNativeAd(const std::string& uniqueId, int adSlot, const std::string& customLayoutName,
                                  float leading, float top, std::optional<WFSizeModel> size,
                                  std::shared_ptr<WFNativeAdListener> listener, const Extra& extraInfo);
  static void loadAndShowNativeAdByPopup(int adSlot, const std::string& customLayoutName,
                                         std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                                         const Extra& extraInfo);
  static void removeNativeAd();
  static bool hasCache(int adSlot);

 private:
  // There is no slot parameter, so the slot travels inside the adapter; it reads 0 until
  // set_adSlot is called on it.
  static void LoadThenShow(std::shared_ptr<NativeAdLoadListener> show);
};

// No call of this kind reaches the SDK.
class SplashAd {
 public:
  class SplashAdLoadListener : public WFAdLoadListener {
   public:
    SplashAdLoadListener(int slot, std::shared_ptr<WFSplashAdListener> listener, Extra extraInfo);
    void onSuccess() override;
    void onFailed() override;
    const std::shared_ptr<WFSplashAdListener> listener;
    const Extra extraInfo;
  };
  // Wants a WFAdLoadListener. A WFSplashAdListener has fetch callbacks too but is not derived from
  // that class, so it cannot be passed here.
  static void loadSplashAd(int adSlot, std::shared_ptr<WFAdLoadListener> listener);
  static void showSplashAd(int adSlot, std::shared_ptr<WFSplashAdListener> listener, const Extra& extraInfo);
  static void loadAndShowSplashAd(int adSlot, std::shared_ptr<WFSplashAdListener> listener, const Extra& extraInfo);
  static bool hasCache(int adSlot);
};

// With no show function here, the impression and the click are separate calls for the caller to
// make, each naming the slot.
class VarnelAd {
 public:
  // Without a listener a default one for the slot stands in.
  static void loadVarnleAd(int adSlot, std::shared_ptr<WFAdLoadListener> listener);
  static bool hasVarnelCache(int adSlot);
  static void destroyVarnelCache(int adSlot);
  static void recordVarnelAdImpression(int adSlot);
  // The string getters return copies, so a value already read stays valid after
  // destroyVarnelCache.
  static std::string getVarnelIconUrl(int adSlot);
  static std::string getVarnelAppName(int adSlot);
  static std::string getVarnelPkgName(int adSlot);
  static void clickVarnelAd(int adSlot);
  static int getVarnelSSPId(int adSlot);
  static int getVarnelMediaType(int adSlot);
  static double getVarnelEcpm(int adSlot);
  static std::string getVarnelPID(int adSlot);
};

// Keyed by mirelo_id, not by slot. Both are plain ints, so the compiler will not catch one passed
// for the other.
class IconAd {
 public:
  static void fetchIconAdByNet(int mirelo_id, std::shared_ptr<WFAdLoadListener> adLoadListener);
  static void destroyIconAd(int mirelo_id);
  static std::string getCurrentIconAdImageUrl(int mirelo_id);
  static void clickOnCurrentIconAd(int mirelo_id);
};

}  // namespace Velmo
