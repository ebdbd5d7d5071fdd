/*
 * Puts one facade per advert format over the Ads bridge of Velmo::Instance(). Showing a rewarded,
 * interstitial, banner or native advert first fills in a missing listener, then checks cache and
 * network, and reaches the bridge only when both pass; a failed check is reported through
 * onShowFailed. The load-and-show calls show a cached advert directly. Otherwise they hand over a
 * load listener that stores the show's arguments, and its onSuccess starts the show later. The
 * state kept here lives in those listeners: the slot and the stored arguments.
 */
#include "sdk/WFAdKinds.h"

#include "engine/core/Application.h"
#include "sdk/Velmo.h"

namespace Velmo {

namespace {

::Velmo::Ads& Bridge() { return Velmo::Instance().Ads(); }

// Asked anew on each call; any kind of connection counts as online.
bool Online() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// The facade always writes the slot into the listener it uses, also into a caller's.
template <class L>
std::shared_ptr<L> Ensure(std::shared_ptr<L> listener, int slot) {
  // Replacing a null listener lets the code after this call use it without null checks.
  if (!listener) listener = std::make_shared<L>();
  // A listener shared between two slots carries the slot of the latest call.
  listener->set_adSlot(slot);
  return listener;
}

// The two checks before every show: the cache first, then the network. True when they pass;
// otherwise the listener has been told.
template <class L>
bool CanShow(bool cached, const std::shared_ptr<L>& listener) {
  // With neither a cached advert nor a network, the listener hears WFAD_ERROR_NO_CACHE, because
  // this check comes first. The listener must not be null, so callers run Ensure beforehand.
  if (!cached) {
    listener->onShowFailed(WFAdError::WFAD_ERROR_NO_CACHE);
    return false;
  }
  if (!Online()) {
    listener->onShowFailed(WFAdError::WFAD_ERROR_NO_NETWORK);
    return false;
  }
  return true;
}

}  // namespace

// ---- rewarded ----

RewardAd::RewardAdLoadListener::RewardAdLoadListener(int slot, std::shared_ptr<WFRewardedVideoAdListener> l, Extra e)
    : listener(std::move(l)), extraInfo(std::move(e)) {
  // onSuccess reads the slot back through adSlot(), so it has to be set before this object is
  // handed to a load.
  set_adSlot(slot);
}
// The show repeats the cache and network checks, so a load that succeeded can still end in
// onShowFailed, for instance when the network has gone in the meantime.
void RewardAd::RewardAdLoadListener::onSuccess() { showRewardedVideoAd(adSlot(), listener, extraInfo); }
// The caller asked for a show, so a failed load reaches it as a failed show. The listener is used
// without a null check; loadAndShowRewardAd makes sure there is one.
void RewardAd::RewardAdLoadListener::onFailed() { listener->onShowFailed(WFAdError::WFAD_ERROR_LOAD_FAIL); }

bool RewardAd::hasCache(int adSlot) { return Bridge().HasCache(adSlot); }

// The listener is passed on as given: unlike in the show calls, a null one is not replaced and no
// slot is written into it.
void RewardAd::loadRewardedVideoAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener) {
  Bridge().Request_With_Callback(adSlot, std::move(listener));
}

void RewardAd::showRewardedVideoAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener,
                                   const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (!CanShow(hasCache(adSlot), listener)) return;
  // One listener object serves all four listener parameters of the bridge call.
  Bridge().showAdByReward(adSlot, listener, listener, listener, listener, true, extraInfo);
}

void RewardAd::loadAndShowRewardAd(int adSlot, std::shared_ptr<WFRewardedVideoAdListener> listener,
                                   const Extra& extraInfo) {
  // This has to come before the load listener is built, which keeps the pointer and later calls it
  // unchecked.
  listener = Ensure(std::move(listener), adSlot);
  if (hasCache(adSlot)) {
    showRewardedVideoAd(adSlot, listener, extraInfo);
    return;
  }
  // The wrapper, not the caller's listener, receives the outcome of this load. The network is not
  // checked beforehand, so a load that fails for lack of it arrives as WFAD_ERROR_LOAD_FAIL.
  Bridge().Request_With_Callback(adSlot, std::make_shared<RewardAdLoadListener>(adSlot, listener, extraInfo));
}

// ---- interstitial ----

InterstitialAd::InterstitialAdLoadListener::InterstitialAdLoadListener(int slot,
                                                                       std::shared_ptr<WFInterstitialAdListener> l,
                                                                       Extra e)
    : listener(std::move(l)), extraInfo(std::move(e)) {
  set_adSlot(slot);
}
// Takes the same path as a direct show, including its two checks, with the arguments stored when
// the load began.
void InterstitialAd::InterstitialAdLoadListener::onSuccess() { showInterstitialAd(adSlot(), listener, extraInfo); }
void InterstitialAd::InterstitialAdLoadListener::onFailed() { listener->onShowFailed(WFAdError::WFAD_ERROR_LOAD_FAIL); }

bool InterstitialAd::hasCache(int adSlot) { return Bridge().HasCache(adSlot); }

void InterstitialAd::loadInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener) {
  Bridge().Request_With_Callback(adSlot, std::move(listener));
}

void InterstitialAd::showInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener,
                                        const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (!CanShow(hasCache(adSlot), listener)) return;
  Bridge().showAdByInterstitial(adSlot, listener, listener, listener, listener, true, extraInfo);
}

void InterstitialAd::loadAndShowInterstitialAd(int adSlot, std::shared_ptr<WFInterstitialAdListener> listener,
                                               const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  // On this branch a failed check calls the listener before the method returns, so callers must be
  // ready for onShowFailed during the call itself.
  if (hasCache(adSlot)) {
    showInterstitialAd(adSlot, listener, extraInfo);
    return;
  }
  Bridge().Request_With_Callback(adSlot, std::make_shared<InterstitialAdLoadListener>(adSlot, listener, extraInfo));
}

// ---- banner ----

BannerAd::BannerAdLoadListener::BannerAdLoadListener(int slot, std::shared_ptr<WFBannerAdListener> l,
                                                     BannerShowType t, WFSizeModel s, Extra e)
    : listener(std::move(l)), type(t), size(s), extraInfo(std::move(e)) {
  set_adSlot(slot);
}
// The size was settled before the load, so showBannerAd does not fall back on DefaultSize() again.
void BannerAd::BannerAdLoadListener::onSuccess() { showBannerAd(adSlot(), type, size, listener, extraInfo); }
void BannerAd::BannerAdLoadListener::onFailed() { listener->onShowFailed(WFAdError::WFAD_ERROR_LOAD_FAIL); }

bool BannerAd::hasCache(int adSlot) { return Bridge().HasCache(adSlot); }

void BannerAd::loadBannerAd(int adSlot, std::optional<WFSizeModel> size, std::shared_ptr<WFAdLoadListener> listener) {
  // Unlike the rewarded and interstitial loads, this one replaces a null listener and writes the
  // slot.
  listener = Ensure(std::move(listener), adSlot);
  if (!size) size = DefaultSize();  // made, but the bridge takes no size for a load
  Bridge().Request_With_Callback(adSlot, listener);
}

void BannerAd::showBannerAd(int adSlot, BannerShowType type, std::optional<WFSizeModel> size,
                            std::shared_ptr<WFBannerAdListener> listener, const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (!CanShow(hasCache(adSlot), listener)) return;
  // The bridge takes the show type as a plain int. Of its two listener parameters the first is
  // left null and the second gets the caller's listener.
  Bridge().showAdsByBanner(adSlot, static_cast<int>(type), size ? *size : DefaultSize(), nullptr, listener, extraInfo);
}

void BannerAd::loadAndShowBannerAd(int adSlot, BannerShowType type, std::optional<WFSizeModel> size,
                                   std::shared_ptr<WFBannerAdListener> listener, const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (hasCache(adSlot)) {
    showBannerAd(adSlot, type, size, listener, extraInfo);
    return;
  }
  // A missing size is settled now, because the load listener's constructor takes a WFSizeModel and
  // not an optional.
  Bridge().Request_With_Callback(
      adSlot, std::make_shared<BannerAdLoadListener>(adSlot, listener, type, size ? *size : DefaultSize(), extraInfo));
}

void BannerAd::removeBannerAd() { Bridge().removeAdsByBanner(); }

// ---- native ----

void NativeAd::NativeAdLoadListener::onSuccess() {
  // The layout name chooses the route. An empty one means the style overload with its border
  // values; otherwise showByPopup decides between the popup and a layout placed at leading and
  // top. The popup flag is not read when the name is empty.
  if (customLayoutName.empty())
    showNativeAd(uniqueId, adSlot(), style, leading, top, size, listener, borderBackground, borderPadding,
                 borderCorner, extraInfo);
  else if (showByPopup)
    showNativeAdByPopup(adSlot(), customLayoutName, listener, extraInfo);
  else
    showNativeAd(uniqueId, adSlot(), customLayoutName, leading, top, size, listener, extraInfo);
}
// Needs a listener that is not null, which the three loadAndShow methods provide through Ensure.
void NativeAd::NativeAdLoadListener::onFailed() { listener->onShowFailed(WFAdError::WFAD_ERROR_LOAD_FAIL); }

bool NativeAd::hasCache(int adSlot) { return Bridge().HasCache(adSlot); }

void NativeAd::loadNativeAd(int adSlot, std::optional<WFSizeModel> size, std::shared_ptr<WFAdLoadListener> listener) {
  listener = Ensure(std::move(listener), adSlot);
  // An absent size is passed on as absent, with no default filled in here; the banner load, by
  // contrast, passes none at all.
  Bridge().requestAdsByNative(adSlot, size, listener);
}

void NativeAd::showNativeAd(const std::string& uniqueId, int adSlot, int style, float leading, float top,
                            std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                            const std::string& borderBackground, int borderPadding, int borderCorner,
                            const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (!CanShow(hasCache(adSlot), listener)) return;
  // One listener serves three listener parameters. The border values belong to this style version;
  // the layout version has no such arguments.
  Bridge().showAdsByNative(uniqueId, adSlot, style, leading, top, size, listener, listener, listener, borderBackground,
                           borderPadding, borderCorner, extraInfo);
}

void NativeAd::showNativeAd(const std::string& uniqueId, int adSlot, const std::string& customLayoutName,
                            float leading, float top, std::optional<WFSizeModel> size,
                            std::shared_ptr<WFNativeAdListener> listener, const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (!CanShow(hasCache(adSlot), listener)) return;
  Bridge().showAdsByNative(uniqueId, adSlot, customLayoutName, leading, top, size, listener, listener, listener,
                           extraInfo);
}

// A popup is shown without an id, a position or a size, so only the slot, the layout name, the
// listener and the extras are passed.
void NativeAd::showNativeAdByPopup(int adSlot, const std::string& customLayoutName,
                                   std::shared_ptr<WFNativeAdListener> listener, const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (!CanShow(hasCache(adSlot), listener)) return;
  Bridge().showAdsByNativeAsPopup(adSlot, customLayoutName, listener, listener, listener, extraInfo);
}

// show must be filled in completely before this call: its slot and size are read here, and its
// onSuccess may run at once.
void NativeAd::LoadThenShow(std::shared_ptr<NativeAdLoadListener> show) {
  if (hasCache(show->adSlot())) {
    // A cached advert is treated like a load that has just succeeded, so cached and freshly loaded
    // adverts are shown by the same code.
    show->onSuccess();
    return;
  }
  Bridge().requestAdsByNative(show->adSlot(), show->size, show);
}

void NativeAd::loadAndShowNativeAd(const std::string& uniqueId, int adSlot, int style, float leading, float top,
                                   std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                                   const std::string& borderBackground, int borderPadding, int borderCorner,
                                   const Extra& extraInfo) {
  auto show = std::make_shared<NativeAdLoadListener>();
  // LoadThenShow takes the slot from this object, both for the cache check and for the request.
  show->set_adSlot(adSlot);
  show->uniqueId = uniqueId;
  // The slot is written into the caller's listener as well, since that object and the load
  // listener each carry their own.
  show->listener = Ensure(std::move(listener), adSlot);
  show->style = style;
  show->size = size;
  show->leading = leading;
  show->top = top;
  show->borderBackground = borderBackground;
  show->borderPadding = borderPadding;
  show->borderCorner = borderCorner;
  show->extraInfo = extraInfo;
  LoadThenShow(std::move(show));
}

void NativeAd::loadAndShowNativeAd(const std::string& uniqueId, int adSlot, const std::string& customLayoutName,
                                   float leading, float top, std::optional<WFSizeModel> size,
                                   std::shared_ptr<WFNativeAdListener> listener, const Extra& extraInfo) {
  auto show = std::make_shared<NativeAdLoadListener>();
  show->set_adSlot(adSlot);
  show->uniqueId = uniqueId;
  show->listener = Ensure(std::move(listener), adSlot);
  // A name that is not empty steers onSuccess to the layout version; style and border fields are
  // not set here, as that version does not read them.
  show->customLayoutName = customLayoutName;
  show->size = size;
  show->leading = leading;
  show->top = top;
  show->extraInfo = extraInfo;
  LoadThenShow(std::move(show));
}

void NativeAd::loadAndShowNativeAdByPopup(int adSlot, const std::string& customLayoutName,
                                          std::optional<WFSizeModel> size, std::shared_ptr<WFNativeAdListener> listener,
                                          const Extra& extraInfo) {
  auto show = std::make_shared<NativeAdLoadListener>();
  show->set_adSlot(adSlot);
  show->listener = Ensure(std::move(listener), adSlot);
  show->customLayoutName = customLayoutName;
  // The size counts for the load request alone, since the popup show takes none.
  show->size = size;
  // Together with a layout name, this flag sends onSuccess to showNativeAdByPopup. The id and the
  // position stay unset because that call does not take them.
  show->showByPopup = true;
  show->extraInfo = extraInfo;
  LoadThenShow(std::move(show));
}

void NativeAd::removeNativeAd() { Bridge().removeAdsByNative(); }

// ---- splash ----

SplashAd::SplashAdLoadListener::SplashAdLoadListener(int slot, std::shared_ptr<WFSplashAdListener> l, Extra e)
    : listener(std::move(l)), extraInfo(std::move(e)) {
  set_adSlot(slot);
}
void SplashAd::SplashAdLoadListener::onSuccess() { showSplashAd(adSlot(), listener, extraInfo); }
void SplashAd::SplashAdLoadListener::onFailed() { listener->onShowFailed(WFAdError::WFAD_ERROR_LOAD_FAIL); }

bool SplashAd::hasCache(int adSlot) { return Bridge().HasCache(adSlot); }

void SplashAd::loadSplashAd(int, std::shared_ptr<WFAdLoadListener> listener) {
  if (listener && !Online()) listener->onFailed();
}

void SplashAd::showSplashAd(int adSlot, std::shared_ptr<WFSplashAdListener> listener, const Extra&) {
  listener = Ensure(std::move(listener), adSlot);
  CanShow(hasCache(adSlot), listener);  // what a passing show should display is left open
}

void SplashAd::loadAndShowSplashAd(int adSlot, std::shared_ptr<WFSplashAdListener> listener, const Extra& extraInfo) {
  listener = Ensure(std::move(listener), adSlot);
  if (hasCache(adSlot)) {
    showSplashAd(adSlot, listener, extraInfo);
    return;
  }
  // When offline, loadSplashAd calls the wrapper's onFailed at once, and the caller's listener
  // hears WFAD_ERROR_LOAD_FAIL rather than WFAD_ERROR_NO_NETWORK.
  loadSplashAd(adSlot, std::make_shared<SplashAdLoadListener>(adSlot, listener, extraInfo));
}

// ---- own network and icons ----

void VarnelAd::loadVarnleAd(int adSlot, std::shared_ptr<WFAdLoadListener> listener) {
  // The slot is written only into a listener made here; a caller's own is left untouched. The
  // template argument is spelled out because it cannot be deduced from nullptr.
  if (!listener) listener = Ensure<WFAdLoadListener>(nullptr, adSlot);
  Bridge().loadVarnleAd(adSlot, listener);
}
// The other VarnelAd calls do not consult this first; checking the cache before reading or
// clicking is left to the caller.
bool VarnelAd::hasVarnelCache(int adSlot) { return Bridge().hasVarnelCache(adSlot); }
void VarnelAd::destroyVarnelCache(int adSlot) { Bridge().destroyVarnelCache(adSlot); }
void VarnelAd::recordVarnelAdImpression(int adSlot) { Bridge().recordVarnelAdImpression(adSlot); }
std::string VarnelAd::getVarnelIconUrl(int adSlot) { return Bridge().getVarnelIconUrl(adSlot); }
std::string VarnelAd::getVarnelAppName(int adSlot) { return Bridge().getVarnelAppName(adSlot); }
std::string VarnelAd::getVarnelPkgName(int adSlot) { return Bridge().getVarnelPkgName(adSlot); }
void VarnelAd::clickVarnelAd(int adSlot) { Bridge().clickVarnelAd(adSlot); }
int VarnelAd::getVarnelSSPId(int adSlot) { return Bridge().getVarnelSSPId(adSlot); }
int VarnelAd::getVarnelMediaType(int adSlot) { return Bridge().getVarnelMediaType(adSlot); }
double VarnelAd::getVarnelEcpm(int adSlot) { return Bridge().getVarnelEcpm(adSlot); }
std::string VarnelAd::getVarnelPID(int adSlot) { return Bridge().getVarnelPID(adSlot); }

// Icon adverts go by mirelo_id instead of an advert slot, and the other three icon calls take the
// same kind of id. The listener is passed on as given, null included, with no slot written into
// it.
void IconAd::fetchIconAdByNet(int mirelo_id, std::shared_ptr<WFAdLoadListener> adLoadListener) {
  Bridge().fetchIconAdByNet(mirelo_id, std::move(adLoadListener));
}
void IconAd::destroyIconAd(int mirelo_id) { Bridge().destroyIconAd(mirelo_id); }
std::string IconAd::getCurrentIconAdImageUrl(int mirelo_id) { return Bridge().getCurrentIconAdImageUrl(mirelo_id); }
void IconAd::clickOnCurrentIconAd(int mirelo_id) { Bridge().clickOnCurrentIconAd(mirelo_id); }

}  // namespace Velmo
