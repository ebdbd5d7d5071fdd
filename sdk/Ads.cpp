/*
 * Bridges the game's advert calls to two Java objects: a material manager for requests, cache
 * questions and full-screen shows, and a view helper for banners, native adverts, icons and Varnel
 * slots. A typical call builds its callback proxies and Java maps on the calling thread, copies
 * the handles it needs, and posts the SDK call to a single worker thread (loading) or the UI
 * thread (showing and removing). If the posted call throws, the error is logged and the failure
 * callback, if there is one, is sent through the dispatcher. Short queries run directly on the
 * calling thread.
 */
#include "sdk/Ads.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/java/AndroidJavaProxy.h"
#include "sdk/AdsProxies.h"
#include "sdk/LogUtil.h"
#include "sdk/Utility.h"
#include "sdk/WFAdTypes.h"

namespace Velmo {

namespace {

using engine::AndroidJavaObject;
using engine::JavaRef;

// The shared proxy is captured by the posted task, so it lives at least until the SDK call has
// been made.
template <class Proxy, class... A>
JavaRef Make(A&&... args) {
  return std::make_shared<Proxy>(std::forward<A>(args)...);
}

// Java's (int) of a float: toward zero, NaN as 0, the ends held.
int ToJavaInt(float value) {
  // These tests come first because casting NaN or an out-of-range float to int is undefined in
  // C++.
  if (std::isnan(value)) return 0;
  // INT_MAX is not a float value and rounds up to 2147483648, hence the >=; the largest float
  // below that, 2147483520, still fits an int.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Absent extra info becomes an empty Java map, not null.
JavaRef MapOf(const std::optional<Dictionary>& extraInfo) {
  return Utility::Dictionary2Map(extraInfo ? *extraInfo : Dictionary{}).raw();
}

}  // namespace

// mActivity is read through mMolvarPlayer, and C++ initialises members in the order the class
// declares them, so the player must stay declared before the activity. The activity is read once
// here and kept for later shows. The executor has one thread, so posted loads run one at a time in
// the order posted.
Ads::Ads(const engine::AndroidJavaClass& core, std::shared_ptr<engine::MainThreadDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)),
      mOstrel(core.CallStatic<AndroidJavaObject>("modules").Call<AndroidJavaObject>("ostrel")),
      mMolvarPlayer(Utility::kPlayerClass),
      mActivity(mMolvarPlayer.GetStatic<AndroidJavaObject>("currentActivity")),
      mMolvarAdHelper(AndroidJavaObject::New(kViewHelperClass)),
      mExecutorService(engine::AndroidJavaClass("java.util.concurrent.Executors")
                           .CallStatic<AndroidJavaObject>("newSingleThreadExecutor")) {}

// A view show that cannot start reports to the listener behind the callback, when it takes
// show failures (the facade's listeners do).
template <class Callback>
std::function<void()> Ads::PostShowFailed(const std::shared_ptr<Callback>& callback) const {
  // A null callback, or one that is not a WFAdCallBack, gives an empty function, and the failure
  // is then only logged.
  auto failed = std::dynamic_pointer_cast<WFAdCallBack>(callback);
  if (!failed) return nullptr;
  auto dispatcher = dispatcher_;
  // This runs on the thread where the call failed and only posts; the listener is called by the
  // dispatcher. The shared pointers keep both alive until then.
  return [dispatcher, failed] {
    dispatcher->Post([failed] { failed->onShowFailed(WFAdError::WFAD_ERROR_LOAD_UNKNOWN); });
  };
}

std::function<void()> Ads::PostFailed(FetchCallback callback) const {
  if (!callback) return nullptr;
  auto dispatcher = dispatcher_;
  return [dispatcher, callback] { dispatcher->Post([callback] { callback->onFailed(); }); };
}

// The catch has to be inside the runnable: the call runs later on the executor's thread, where the
// method that posted it can no longer catch anything.
void Ads::runInWorkThread(std::function<void()> call, std::function<void()> onFailure) {
  mExecutorService.Call("execute", engine::AndroidJavaRunnable::Make([call = std::move(call), onFailure] {
    try {
      call();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Ads: a posted SDK call failed: ") + e.what());
      if (onFailure) onFailure();
    }
  }));
}

// Android's runOnUiThread runs the task at once when the caller is already on the UI thread and
// queues it otherwise, so onFailure may be invoked before this method returns.
void Ads::runInUiThread(std::function<void()> call, std::function<void()> onFailure) {
  mActivity.Call("runOnUiThread", engine::AndroidJavaRunnable::Make([call = std::move(call), onFailure] {
    try {
      call();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Ads: a posted SDK call failed: ") + e.what());
      if (onFailure) onFailure();
    }
  }));
}

void Ads::runInUiThread(std::function<void()> r) { runInUiThread(std::move(r), nullptr); }

// ---- material manager ----

void Ads::Request_With_Callback(int mireloId, FetchCallback onFetchCallback) {
  JavaRef proxy = Make<LoadMaterialCallBack>(onFetchCallback, dispatcher_);
  // The handle is copied to a local because naming the member in the lambda would capture this,
  // and the task could then outlive the object it points to.
  AndroidJavaObject ostrel = mOstrel;
  runInWorkThread([ostrel, mireloId, proxy] { ostrel.Call("requestMaterialBySourceName", mireloId, proxy); },
                  PostFailed(onFetchCallback));
}

void Ads::requestAdsByNative(int mirelo_id, std::optional<WFSizeModel> size, FetchCallback onFetchCallback) {
  const float width = size ? size->width : 960.0f;
  const float height = size ? size->height : 0.0f;
  // Called directly, before the request is posted, so the size has been handed over when the
  // worker asks for the material. No size means 960 by 0.
  mOstrel.Call("setTemplateSize", mirelo_id, width, height);
  Request_With_Callback(mirelo_id, std::move(onFetchCallback));
}

void Ads::requestAdsByBanner(int mirelo_id, std::optional<WFSizeModel>, FetchCallback onFetchCallback) {
  Request_With_Callback(mirelo_id, std::move(onFetchCallback));
}

void Ads::Request(int mireloId) {
  AndroidJavaObject ostrel = mOstrel;
  runInWorkThread([ostrel, mireloId] { ostrel.Call("requestMaterialBySourceName", mireloId); });
}

void Ads::Request(int mireloId, int) { Request(mireloId); }

bool Ads::HasCache(int mireloId) { return mOstrel.Call<bool>("hasCache", mireloId); }

int Ads::getHighestEcpmMaterialSpace(const std::optional<std::vector<int>>& candidateTu) {
  // No list answers 0 without asking the SDK; an empty list is still passed on.
  if (!candidateTu) return 0;
  return mOstrel.Call<int>("getHighestEcpmMaterialSpace", Utility::ToJavaAnyList(*candidateTu));
}

bool Ads::allowRequestMaterial(int mireloId) { return mOstrel.Call<bool>("allowRequestMaterial", mireloId); }

// The four proxies of a full-screen show, made on the calling thread.
template <class FetchProxy>
Ads::ShowProxies Ads::MakeShowProxies(FetchCallback fetch, ClickCallback click, CloseCallback close,
                                      RewardCallback reward) const {
  // The values fill ShowProxies in the order fetch, click, close, reward. Callers pick them by
  // name, as the two SDK shows take them in different orders: reward comes first for showIncentive
  // and last of the four for showMaterialByPopup.
  return {Make<FetchProxy>(std::move(fetch), dispatcher_), Make<OnAdClickCallback>(std::move(click), dispatcher_),
          Make<OnAdCloseCallback>(std::move(close), dispatcher_), Make<OnAdRewardCallback>(std::move(reward), dispatcher_)};
}

void Ads::showAdByReward(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                         CloseCallback onCloseCallback, RewardCallback onRewardCallback, bool record,
                         const std::optional<Dictionary>& extraInfo) {
  const ShowProxies p =
      MakeShowProxies<OnRewardAdFetchCallback>(onFetchCallback, onClickCallback, onCloseCallback, onRewardCallback);
  JavaRef map = MapOf(extraInfo);  // made now, on the calling thread
  AndroidJavaObject ostrel = mOstrel, activity = mActivity;
  // Everything the task uses is a local copied by [=], and the one map serves both map arguments.
  runInUiThread(
      [=] { ostrel.Call("showIncentive", activity, mireloId, p.reward, p.click, p.close, p.fetch, record, map, map); },
      PostFailed(onFetchCallback));
}

void Ads::showAdByReward(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                         CloseCallback onCloseCallback, RewardCallback onRewardCallback) {
  const ShowProxies p =
      MakeShowProxies<OnRewardAdFetchCallback>(onFetchCallback, onClickCallback, onCloseCallback, onRewardCallback);
  AndroidJavaObject ostrel = mOstrel;
  // This overload passes no activity and no maps, and the record argument is fixed to true.
  runInUiThread([=] { ostrel.Call("showIncentive", mireloId, p.reward, p.click, p.close, p.fetch, true); },
                PostFailed(onFetchCallback));
}

void Ads::showAdByInterstitial(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                               CloseCallback onCloseCallback, RewardCallback onRewardCallback, bool record,
                               const std::optional<Dictionary>& extraInfo) {
  const ShowProxies p = MakeShowProxies<OnInterstitialAdFetchCallback>(onFetchCallback, onClickCallback,
                                                                       onCloseCallback, onRewardCallback);
  JavaRef map = MapOf(extraInfo);
  AndroidJavaObject ostrel = mOstrel;
  runInUiThread(
      [=] { ostrel.Call("showMaterialByPopup", mireloId, p.click, p.close, p.fetch, p.reward, record, map, map); },
      PostFailed(onFetchCallback));
}

void Ads::showAdByInterstitial(int mireloId, FetchCallback onFetchCallback, ClickCallback onClickCallback,
                               CloseCallback onCloseCallback, RewardCallback onRewardCallback) {
  const ShowProxies p = MakeShowProxies<OnInterstitialAdFetchCallback>(onFetchCallback, onClickCallback,
                                                                       onCloseCallback, onRewardCallback);
  AndroidJavaObject ostrel = mOstrel;
  // The record argument is fixed to true and both maps are null here, while the longer overload
  // sends empty maps when it has no extra info.
  runInUiThread(
      [=] { ostrel.Call("showMaterialByPopup", mireloId, p.click, p.close, p.fetch, p.reward, true, nullptr, nullptr); },
      PostFailed(onFetchCallback));
}

// The ByNet fetches for reward, interstitial, native and banner share this shape and differ mainly
// in the proxy type and the SDK method; an exception on the worker thread ends in onFailed.
void Ads::fetchRewardAdByNet(int mireloId, FetchCallback onFetchCallback) {
  JavaRef fetch = Make<OnRewardAdFetchCallback>(onFetchCallback, dispatcher_);
  AndroidJavaObject ostrel = mOstrel;
  runInWorkThread([=] { ostrel.Call("fetchIncentiveMaterialByNet", mireloId, fetch); }, PostFailed(onFetchCallback));
}

void Ads::fetchInterstitialAdByNet(int mireloId, FetchCallback onFetchCallback) {
  LogUtil::LogInfo("AdsLog", "fetchInterstitialAdByNet Begin");
  JavaRef fetch = Make<OnInterstitialAdFetchCallback>(onFetchCallback, dispatcher_);
  AndroidJavaObject ostrel = mOstrel;
  runInWorkThread([=] { ostrel.Call("fetchPopupMaterialByNet", mireloId, fetch); }, PostFailed(onFetchCallback));
}

void Ads::fetchNativeAdByNet(int mireloId, FetchCallback onFetchCallback) {
  JavaRef fetch = Make<OnNativeAdFetchCallback>(onFetchCallback, dispatcher_);
  AndroidJavaObject ostrel = mOstrel;
  runInWorkThread([=] { ostrel.Call("fetchEmbeddedMaterialByNet", mireloId, fetch); }, PostFailed(onFetchCallback));
}

void Ads::fetchBannerAdByNet(int mireloId, FetchCallback onFetchCallback) {
  JavaRef fetch = Make<OnBannerAdFetchCallback>(onFetchCallback, dispatcher_);
  AndroidJavaObject ostrel = mOstrel;
  runInWorkThread([=] { ostrel.Call("fetchStripMaterialByNet", mireloId, fetch); }, PostFailed(onFetchCallback));
}

// ---- view helper ----

int Ads::NativeWidth(const std::optional<WFSizeModel>& size) {
  // The test is made on the float and the cut comes after it: 320.9 gives 320 and 0.5 gives 0,
  // while no size, 0, a negative width or NaN gives -1.
  return size && size->width > 0 ? ToJavaInt(size->width) : -1;
}

int Ads::NativeHeight(const std::optional<WFSizeModel>& size) {
  // The height follows the same rule, with -2 instead of -1 as its fallback.
  return size && size->height > 0 ? ToJavaInt(size->height) : -2;
}

// Any other number, 0 included, gives "default". The names are literals, so the pointer stays
// valid after the return.
const char* Ads::StyleLayoutName(int style) {
  switch (style) {
    case 1: return "full_v2";
    case 2: return "feeds_banner";
    case 3: return "full_v6";
    case 4: return "full_bottom";
    default: return "default";
  }
}

void Ads::showAdsByBanner(int mirelo_id, int type, std::optional<WFSizeModel>, ShownCallback onShownCallback,
                          ClickCallback onClickCallback, const std::optional<Dictionary>&) {
  // A banner show takes no close callback, so the listener gets null in its place.
  JavaRef listener = Make<WFBannerAdListener>(onShownCallback, onClickCallback, nullptr);
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  runInUiThread([=] { helper.CallStatic("showBannerAd", mirelo_id, activity, type, 0, listener); },
                PostShowFailed(onClickCallback));
}

void Ads::removeAdsByBanner() {
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  // Posted to the UI thread like the show, so a show and a removal made from one thread keep their
  // order.
  runInUiThread([=] { helper.CallStatic("removeBannerAd", activity); }, nullptr);
}

void Ads::showAdsByNative(const std::string& uniqueId, int mirelo_id, const std::string& customLayoutName, float left,
                          float top, std::optional<WFSizeModel> size, ShownCallback onShownCallback,
                          ClickCallback onClickCallback, CloseCallback onCloseCallback,
                          const std::optional<Dictionary>& extraInfo) {
  JavaRef listener = Make<WFNativeAdListener>(onShownCallback, onClickCallback, onCloseCallback);
  JavaRef map = MapOf(extraInfo);
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  // The size is taken by value: the caller's record may change or go before the task runs.
  runInUiThread(
      [=] {
        // The id and layout name arrive as references, but [=] copies the strings themselves, so
        // the caller's may go before the task runs.
        helper.CallStatic("showNativeAd", uniqueId, mirelo_id, activity, customLayoutName, ToJavaInt(left),
                          ToJavaInt(top), NativeWidth(size), NativeHeight(size), listener, map);
      },
      PostShowFailed(onShownCallback));
}

void Ads::showAdsByNative(const std::string& uniqueId, int mirelo_id, int style, float left, float top,
                          std::optional<WFSizeModel> size, ShownCallback onShownCallback, ClickCallback onClickCallback,
                          CloseCallback onCloseCallback, const std::string& borderBackground, int borderPadding,
                          int borderCorner, const std::optional<Dictionary>& extraInfo) {
  JavaRef listener = Make<WFNativeAdListener>(onShownCallback, onClickCallback, onCloseCallback);
  JavaRef map = MapOf(extraInfo);
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  runInUiThread(
      [=] {
        // Here position and size come before the layout name, which is picked by style number, and
        // the border values follow the listener.
        helper.CallStatic("showNativeAd", uniqueId, mirelo_id, activity, ToJavaInt(left), ToJavaInt(top),
                          NativeWidth(size), NativeHeight(size), std::string(StyleLayoutName(style)), listener,
                          borderBackground, borderPadding, borderCorner, map);
      },
      PostShowFailed(onShownCallback));
}

void Ads::showAdsByNativeAsPopup(int mirelo_id, const std::string& customLayoutName, ShownCallback onShownCallback,
                                 ClickCallback onClickCallback, CloseCallback onCloseCallback,
                                 const std::optional<Dictionary>& extraInfo) {
  JavaRef listener = Make<WFNativeAdListener>(onShownCallback, onClickCallback, onCloseCallback);
  JavaRef map = MapOf(extraInfo);
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  runInUiThread([=] { helper.CallStatic("showNativeAdByPopup", mirelo_id, activity, customLayoutName, listener, map); },
                PostShowFailed(onShownCallback));
}

void Ads::removeAdsByNative() {
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  runInUiThread([=] { helper.CallStatic("removeNativeAd", activity); }, nullptr);
}

void Ads::onNativeAdViewShown(const std::string& uniqueId) {
  AndroidJavaObject helper = mMolvarAdHelper;
  // No failure callback is given for the shown and hidden notices, so an exception there is only
  // logged.
  runInUiThread([=] { helper.CallStatic("onNativeAdViewShown", uniqueId); }, nullptr);
}

void Ads::onNativeAdViewHidden(const std::string& uniqueId) {
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  runInUiThread([=] { helper.CallStatic("onNativeAdViewHidden", uniqueId, activity); }, nullptr);
}

void Ads::fetchIconAdByNet(int mirelo_id, FetchCallback onFetchCallback) {
  // Icon fetches reuse the native proxy, but go to the view helper instead of the material
  // manager.
  JavaRef fetch = Make<OnNativeAdFetchCallback>(onFetchCallback, dispatcher_);
  AndroidJavaObject helper = mMolvarAdHelper;
  runInWorkThread([=] { helper.CallStatic("fetchIconAdByNet", mirelo_id, fetch); }, PostFailed(onFetchCallback));
}

// This runs on the calling thread with no catch, so a Java exception reaches the caller, unlike in
// the posted calls.
void Ads::destroyIconAd(int mirelo_id) { mMolvarAdHelper.CallStatic("destroyIconAd", mirelo_id); }

std::string Ads::getCurrentIconAdImageUrl(int mirelo_id) {
  return mMolvarAdHelper.CallStatic<std::string>("getCurrentIconAdImageUrl", mirelo_id);
}

void Ads::clickOnCurrentIconAd(int mirelo_id) {
  AndroidJavaObject helper = mMolvarAdHelper, activity = mActivity;
  runInUiThread([=] { helper.CallStatic("clickOnCurrentIconAd", mirelo_id, activity); }, nullptr);
}

void Ads::loadVarnleAd(int adSlot, FetchCallback onFetchCallback) {
  JavaRef proxy = Make<LoadMaterialCallBack>(onFetchCallback, dispatcher_);
  AndroidJavaObject helper = mMolvarAdHelper;
  runInWorkThread([=] { helper.CallStatic("loadVarnelAd", adSlot, proxy); }, PostFailed(onFetchCallback));
}

// From here to getVarnelEcpm each call goes straight to the helper and waits for it, with the slot
// as the only key; none of them is posted or caught.
bool Ads::hasVarnelCache(int adSlot) { return mMolvarAdHelper.CallStatic<bool>("hasVarnelCache", adSlot); }
void Ads::destroyVarnelCache(int adSlot) { mMolvarAdHelper.CallStatic("destroyVarnelCache", adSlot); }
void Ads::recordVarnelAdImpression(int adSlot) { mMolvarAdHelper.CallStatic("recordVarnelAdImpression", adSlot); }
void Ads::clickVarnelAd(int adSlot) { mMolvarAdHelper.CallStatic("clickVarnelAd", adSlot); }
std::string Ads::getVarnelIconUrl(int adSlot) { return mMolvarAdHelper.CallStatic<std::string>("getVarnelIconUrl", adSlot); }
std::string Ads::getVarnelAppName(int adSlot) { return mMolvarAdHelper.CallStatic<std::string>("getVarnelAppName", adSlot); }
std::string Ads::getVarnelPkgName(int adSlot) { return mMolvarAdHelper.CallStatic<std::string>("getVarnelPkgName", adSlot); }
std::string Ads::getVarnelPID(int adSlot) { return mMolvarAdHelper.CallStatic<std::string>("getVarnelPID", adSlot); }
int Ads::getVarnelSSPId(int adSlot) { return mMolvarAdHelper.CallStatic<int>("getVarnelSSPId", adSlot); }
int Ads::getVarnelMediaType(int adSlot) { return mMolvarAdHelper.CallStatic<int>("getVarnelMediaType", adSlot); }
double Ads::getVarnelEcpm(int adSlot) { return mMolvarAdHelper.CallStatic<double>("getVarnelEcpm", adSlot); }

// ---- mediation manager ----

double Ads::getEcpmWithTu(int mireloId) {
  // A new handle each time, as the SDK may replace its mediation manager.
  engine::AndroidJavaClass ostrel(kMediationClass);
  // A direct call: the answer comes back on the calling thread, and an exception is not caught
  // here.
  return ostrel.GetStatic<AndroidJavaObject>("mediationManager").Call<double>("peekMaterialEcpm", mireloId);
}

}  // namespace Velmo
