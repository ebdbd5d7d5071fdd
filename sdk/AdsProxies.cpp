/*
 * Turns calls from Java into calls on the game's listener objects. Each constructor registers
 * handlers by Java method name through Define, and a handler hands Java back an empty value.
 * Fetch, load, click, close and reward handlers go through Post, which queues the listener call on
 * the dispatcher, while the view handlers call their listener directly. Handlers that forward an
 * answer capture `this` and read the listener from the proxy, so the proxy must still exist when
 * Java calls in; a queued answer holds its own reference to the listener.
 */
#include "sdk/AdsProxies.h"

#include "sdk/LogUtil.h"

namespace Velmo {

namespace {

using engine::JavaArgs;
using engine::JavaValue;

// What a posted answer holds is fixed now: the callback (shared) and the values by copy.
template <class Callback, class Call>
void Post(const DispatcherRef& dispatcher, const std::shared_ptr<Callback>& callback, Call call) {
  // An answer with no listener or no dispatcher is dropped silently, so a null callback is a valid
  // way to ignore it.
  if (!callback || !dispatcher) return;
  // Capturing the shared pointer by value keeps the listener alive until the task has run, even if
  // the proxy is gone by then.
  dispatcher->Post([callback, call] { call(*callback); });
}

}  // namespace

FetchProxy::FetchProxy(const char* javaInterface, const char* logName, Ads::FetchCallback callback,
                       DispatcherRef dispatcher)
    : AndroidJavaProxy(javaInterface), mCallback(std::move(callback)) {
  // A null `logName` becomes the empty text, because building a std::string from a null pointer is
  // undefined; the handlers take an empty name to mean no logging.
  const std::string name = logName ? logName : "";
  Define("onSuccess", [this, name, dispatcher](const JavaArgs&) {
    if (!name.empty()) LogUtil::LogInfo("Ads", name + " onSuccess");
    Post(dispatcher, mCallback, [](Ads::IOnFetchCallback& c) { c.onSuccess(); });
    return JavaValue{};
  });
  Define("onFailed", [this, name, dispatcher](const JavaArgs&) {
    if (!name.empty()) LogUtil::LogInfo("Ads", name + " onFailed");
    Post(dispatcher, mCallback, [](Ads::IOnFetchCallback& c) { c.onFailed(); });
    return JavaValue{};
  });
}

Ads::OnRewardAdFetchCallback::OnRewardAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher)
    : FetchProxy(kInterface, "OnRewardAdFetchCallback", std::move(callback), std::move(dispatcher)) {}
// Passes no log name, as do the native and banner kinds below, so of these four only reward
// fetches are logged.
Ads::OnInterstitialAdFetchCallback::OnInterstitialAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher)
    : FetchProxy(kInterface, nullptr, std::move(callback), std::move(dispatcher)) {}
Ads::OnNativeAdFetchCallback::OnNativeAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher)
    : FetchProxy(kInterface, nullptr, std::move(callback), std::move(dispatcher)) {}
Ads::OnBannerAdFetchCallback::OnBannerAdFetchCallback(FetchCallback callback, DispatcherRef dispatcher)
    : FetchProxy(kInterface, nullptr, std::move(callback), std::move(dispatcher)) {}

// Maps onFinished to the same onSuccess a fetch uses, so one listener type serves both loads and
// fetches.
Ads::LoadMaterialCallBack::LoadMaterialCallBack(FetchCallback callback, DispatcherRef dispatcher)
    : AndroidJavaProxy(kInterface), mCallback(std::move(callback)) {
  Define("onFinished", [this, dispatcher](const JavaArgs&) {
    Post(dispatcher, mCallback, [](IOnFetchCallback& c) { c.onSuccess(); });
    return JavaValue{};
  });
  Define("onFailed", [this, dispatcher](const JavaArgs&) {
    Post(dispatcher, mCallback, [](IOnFetchCallback& c) { c.onFailed(); });
    return JavaValue{};
  });
}

Ads::OnAdClickCallback::OnAdClickCallback(ClickCallback callback, DispatcherRef dispatcher)
    : AndroidJavaProxy(kInterface), mCallback(std::move(callback)) {
  Define("onMaterialClick", [this, dispatcher](const JavaArgs&) {
    Post(dispatcher, mCallback, [](IOnClickCallback& c) { c.onClick(); });
    return JavaValue{};
  });
}

Ads::OnAdCloseCallback::OnAdCloseCallback(CloseCallback callback, DispatcherRef dispatcher)
    : AndroidJavaProxy(kInterface), mCallback(std::move(callback)) {
  Define("onMaterialClose", [this, dispatcher](const JavaArgs&) {
    Post(dispatcher, mCallback, [](IOnCloseCallback& c) { c.onClose(); });
    return JavaValue{};
  });
}

Ads::OnAdRewardCallback::OnAdRewardCallback(RewardCallback callback, DispatcherRef dispatcher)
    : AndroidJavaProxy(kInterface), mCallback(std::move(callback)) {
  Define("onRewarded", [this, dispatcher](const JavaArgs& a) {
    float amount = 0;
    if (!a.empty()) {
      // Accepts a float, a double or a 32-bit integer; another type leaves the amount at 0.
      // Arguments of integer 5 and "gold" post onReward(5.0, "gold"), and an empty list still
      // posts onReward(0, "").
      if (auto* f = std::get_if<float>(&a[0])) amount = *f;
      else if (auto* d = std::get_if<double>(&a[0])) amount = static_cast<float>(*d);
      else if (auto* i = std::get_if<std::int32_t>(&a[0])) amount = static_cast<float>(*i);
    }
    // A currency that is not a Java text passes as the empty text.
    std::string currency;
    if (a.size() > 1)
      if (auto* text = std::get_if<std::string>(&a[1])) currency = *text;
    Post(dispatcher, mCallback, [amount, currency](IOnRewardCallback& c) { c.onReward(amount, currency); });
    return JavaValue{};
  });
  // A dismissal posts nothing, so the reward listener hears only of onRewarded.
  Define("onDismissed", [](const JavaArgs&) { return JavaValue{}; });
}

// Takes no dispatcher: the listener runs inside the Java call, which waits until it returns. Each
// of the three listeners may be null.
ViewListenerProxy::ViewListenerProxy(const char* javaInterface, Ads::ShownCallback shown, Ads::ClickCallback click,
                                     Ads::CloseCallback close)
    : AndroidJavaProxy(javaInterface),
      mClickCallback(std::move(click)),
      mCloseCallback(std::move(close)),
      mShownCallback(std::move(shown)) {
  Define("onShown", [this](const JavaArgs&) {
    if (mShownCallback) mShownCallback->onShown();
    return JavaValue{};
  });
  Define("onClick", [this](const JavaArgs&) {
    if (mClickCallback) mClickCallback->onClick();
    return JavaValue{};
  });
  Define("onClose", [this](const JavaArgs&) {
    if (mCloseCallback) mCloseCallback->onClose();
    return JavaValue{};
  });
  Define("onShowFailed", [](const JavaArgs&) { return JavaValue{}; });
}

}  // namespace Velmo
