/*
 * Gives callers one object for loading, showing, querying and removing adverts, in place of the
 * static per-format classes. The inline methods move the listener along and pass the other
 * arguments on unchanged. The methods without a body here are defined in the .cpp and reach the
 * SDK bridges through the Velmo singleton. Results do not come back as return values from a load
 * or show: they arrive through the listener, so a caller that needs the outcome has to pass one.
 */
#pragma once
// The typed advert facade: the advert orchestration's one door to the SDK's advert calls.
// Each operation forwards to its advert kind (WFAdKinds.h); main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/WFAdKinds.h"

namespace Velmo {

// Has no data members, so the instance is only a handle for calls. The empty defaults for
// extraInfo live here because the kinds' own functions declare none; code that calls a kind
// directly must pass it. IconAd has no wrapper in this class.
class WFAdManager {
 public:
  // Hands out the same object on each call, by reference, so callers neither own nor delete it.
  static WFAdManager& Instance();

  // Taking the listener by value and moving it on lets a caller that passes its own variable keep
  // its share, without a further reference-count change on the way.
  void loadRewardedVideoAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener) {
    RewardAd::loadRewardedVideoAd(adSlot, std::move(listener));
  }
  // The default {} is an empty optional, meaning no extra at all, not an empty Dictionary. It is a
  // temporary that lives only until the call ends, so code that needs the extra later must copy
  // it.
  void showRewardedVideoAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener, const Extra& extraInfo = {}) {
    RewardAd::showRewardedVideoAd(adSlot, std::move(listener), extraInfo);
  }
  // The one to use when nothing may be loaded yet: the plain show reports a missing cache as a
  // failure and does not load.
  void loadAndShowRewardAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener, const Extra& extraInfo = {}) {
    RewardAd::loadAndShowRewardAd(adSlot, std::move(listener), extraInfo);
  }
  void loadInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener) {
    InterstitialAd::loadInterstitialAd(adSlot, std::move(listener));
  }
  void showInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener, const Extra& extraInfo = {}) {
    InterstitialAd::showInterstitialAd(adSlot, std::move(listener), extraInfo);
  }
  void loadAndShowInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener,
                                 const Extra& extraInfo = {}) {
    InterstitialAd::loadAndShowInterstitialAd(adSlot, std::move(listener), extraInfo);
  }
  // The load listener is separate from the WFBannerAdListener given to the show, so a caller that
  // wants both outcomes passes two objects.
  void loadBannerAd(int adSlot, std::optional<WFSizeModel> size, std::shared_ptr<WFAdLoadListener> listener) {
    BannerAd::loadBannerAd(adSlot, size, std::move(listener));
  }
  // An empty size is forwarded as empty; BannerAd::DefaultSize() is not filled in at this level.
  void showBannerAd(int adSlot, BannerShowType type, std::optional<WFSizeModel> size,
                    std::shared_ptr<WFBannerAdListener> listener, const Extra& extraInfo = {}) {
    BannerAd::showBannerAd(adSlot, type, size, std::move(listener), extraInfo);
  }
  void loadAndShowBannerAd(int adSlot, BannerShowType type, std::optional<WFSizeModel> size,
                           std::shared_ptr<WFBannerAdListener> listener, const Extra& extraInfo = {}) {
    BannerAd::loadAndShowBannerAd(adSlot, type, size, std::move(listener), extraInfo);
  }
  // Takes no slot, so the caller cannot choose which banner is removed.
  void removeBannerAd() { BannerAd::removeBannerAd(); }
  void loadNativeAd(int adSlot, std::optional<WFSizeModel> size, std::shared_ptr<WFAdLoadListener> listener) {
    NativeAd::loadNativeAd(adSlot, size, std::move(listener));
  }
  // Styled form: the look comes from the style number and the three border arguments.
  void showNativeAd(const std::string& uniqueId, int adSlot, int style, float leading, float top,
                    std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                    const std::string& borderBackground, int borderPadding, int borderCorner,
                    const Extra& extraInfo = {}) {
    NativeAd::showNativeAd(uniqueId, adSlot, style, leading, top, size, std::move(listener), borderBackground,
                           borderPadding, borderCorner, extraInfo);
  }
  // Layout form. The third argument separates the overloads: showNativeAd("a", 7, 2, ...) has an
  // int and picks the styled form, while showNativeAd("a", 7, "card", ...) converts the literal to
  // a string and lands here. This form has no border arguments.
  void showNativeAd(const std::string& uniqueId, int adSlot, const std::string& customLayoutName, float leading,
                    float top, std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                    const Extra& extraInfo = {}) {
    NativeAd::showNativeAd(uniqueId, adSlot, customLayoutName, leading, top, size, std::move(listener), extraInfo);
  }
  // A popup takes neither a uniqueId nor a position, so there is no caller-chosen id to use with
  // the view reports below.
  void showNativeAdByPopup(int adSlot, const std::string& customLayoutName, std::shared_ptr<WFNativeAdListener> listener,
                           const Extra& extraInfo = {}) {
    NativeAd::showNativeAdByPopup(adSlot, customLayoutName, std::move(listener), extraInfo);
  }
  // Takes the same arguments in the same order as the styled show, so switching between the two
  // changes only the method name.
  void loadAndShowNativeAd(const std::string& uniqueId, int adSlot, int style, float leading, float top,
                           std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                           const std::string& borderBackground, int borderPadding, int borderCorner,
                           const Extra& extraInfo = {}) {
    NativeAd::loadAndShowNativeAd(uniqueId, adSlot, style, leading, top, size, std::move(listener), borderBackground,
                                  borderPadding, borderCorner, extraInfo);
  }
  void loadAndShowNativeAd(const std::string& uniqueId, int adSlot, const std::string& customLayoutName, float leading,
                           float top, std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                           const Extra& extraInfo = {}) {
    NativeAd::loadAndShowNativeAd(uniqueId, adSlot, customLayoutName, leading, top, size, std::move(listener),
                                  extraInfo);
  }
  // The size sits between the layout name and the listener, which showNativeAdByPopup does not
  // have; add it when changing from one to the other.
  void loadAndShowNativeAdByPopup(int adSlot, const std::string& customLayoutName, std::optional<WFSizeModel> size,
                                  std::shared_ptr<WFNativeAdListener> listener, const Extra& extraInfo = {}) {
    NativeAd::loadAndShowNativeAdByPopup(adSlot, customLayoutName, size, std::move(listener), extraInfo);
  }
  void removeNativeAd() { NativeAd::removeNativeAd(); }
  // Names the view by its uniqueId string, not by the slot, so the caller has to keep the id it
  // used for the show.
  void onNativeAdViewShown(const std::string& uniqueId);
  void onNativeAdViewHidden(const std::string& uniqueId);
  // Takes a WFAdLoadListener, unlike the rewarded and interstitial loads, which take their own
  // format's listener.
  void loadSplashAd(int adSlot, std::shared_ptr<WFAdLoadListener> listener) {
    SplashAd::loadSplashAd(adSlot, std::move(listener));
  }
  void showSplashAd(int adSlot, std::shared_ptr<WFSplashAdListener> listener, const Extra& extraInfo = {}) {
    SplashAd::showSplashAd(adSlot, std::move(listener), extraInfo);
  }
  void loadAndShowSplashAd(int adSlot, std::shared_ptr<WFSplashAdListener> listener, const Extra& extraInfo = {}) {
    SplashAd::loadAndShowSplashAd(adSlot, std::move(listener), extraInfo);
  }

  // Asks the Ads bridge by slot alone, with no format given, and does not go through the kinds'
  // own hasCache functions.
  bool hasCache(int adSlot);
  // The optional lets a caller say "no candidates given" as distinct from an empty list.
  int getHighestEcpmMaterialSpace(const std::optional<std::vector<int>>& candidateTu);
  double getEcpmWithTu(int adSlot);
  bool allowRequestMaterial(int adSlot);
  // The usage bridge's should-show report with {"sdk_id": 1} and the event id "eventId".
  void recordADShouldShow(int adSlot);

  // Only starts the load; the answer comes through onSuccess or onFailed on the listener. The
  // calls below use the same slot to find the advert.
  void loadVarnleAd(int adSlot, std::shared_ptr<WFAdLoadListener> listener) {
    VarnelAd::loadVarnleAd(adSlot, std::move(listener));
  }
  bool hasVarnelCache(int adSlot) { return VarnelAd::hasVarnelCache(adSlot); }
  void destroyVarnelCache(int adSlot) { VarnelAd::destroyVarnelCache(adSlot); }
  // This family has no show method that could stand for an impression, so the caller makes this
  // call itself.
  void recordVarnelAdImpression(int adSlot) { VarnelAd::recordVarnelAdImpression(adSlot); }
  std::string getVarnelIconUrl(int adSlot) { return VarnelAd::getVarnelIconUrl(adSlot); }
  std::string getVarnelAppName(int adSlot) { return VarnelAd::getVarnelAppName(adSlot); }
  std::string getVarnelPkgName(int adSlot) { return VarnelAd::getVarnelPkgName(adSlot); }
  void clickVarnelAd(int adSlot) { VarnelAd::clickVarnelAd(adSlot); }
  int getVarnelSSPId(int adSlot) { return VarnelAd::getVarnelSSPId(adSlot); }
  int getVarnelMediaType(int adSlot) { return VarnelAd::getVarnelMediaType(adSlot); }
  // Goes through VarnelAd, while getEcpmWithTu asks the Ads bridge directly; the two are separate
  // lookups even for the same slot number.
  double getVarnelEcpm(int adSlot) { return VarnelAd::getVarnelEcpm(adSlot); }
  std::string getVarnelPID(int adSlot) { return VarnelAd::getVarnelPID(adSlot); }
};

}  // namespace Velmo
