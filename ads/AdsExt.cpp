/*
 * Calls into Java for advert mediation and for the activity's cut-screen advert. The constructor
 * fetches both Java handles, and Instance keeps the object in a service of the current run. Source
 * creation, the cache list and price queries go through a mediation manager fetched for each
 * operation, while splash loading goes through the Velmo SDK. Cut-screen reports arrive through a
 * Java proxy that moves them to the advert queue.
 */
#include "ads/AdsExt.h"

#include <atomic>
#include <exception>
#include <string>

#include "ads/AdManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/java/AndroidJavaClass.h"
#include "sdk/Utility.h"
#include "sdk/Velmo.h"

using engine::AndroidJavaObject;
using engine::JavaArgs;
using engine::JavaValue;

namespace {
struct Holder : engine::RuntimeService {
  std::shared_ptr<AdsExt> ext;
};
}  // namespace

std::shared_ptr<AdsExt> AdsExt::Instance() {
  Holder& holder = engine::Runtime::Current().Service<Holder>();
  // Assigned only after construction succeeds, so if a Java call in the constructor throws, the
  // holder stays empty and the next call tries again.
  if (!holder.ext) holder.ext = std::make_shared<AdsExt>();
  return holder.ext;
}

AdsExt::CacheTuRequestStrategy::CacheTuRequestStrategy(int maxPid) : AndroidJavaProxy(kInterface), mMaxPid(maxPid) {
  Define("applyStrategy", [](const JavaArgs&) { return JavaValue{true}; });
  Define("getMaxPidRequests", [maxPid](const JavaArgs&) { return JavaValue{static_cast<std::int32_t>(maxPid)}; });
}

// The queue is handed in because the reports come on an Android thread, where AdManager::TaskQueue
// must not be called.
AdsExt::SplashAdListener::SplashAdListener(Action onShown, Action onShowFailed, Action onClose,
                                           std::shared_ptr<AdTaskQueue> queue)
    : AndroidJavaProxy(kInterface) {
  // The flags are shared pointers because the handlers outlive this constructor and an atomic
  // cannot be copied into them.
  auto shown = std::make_shared<std::atomic<bool>>(false);
  // One flag serves both failure and close, so onShowFail followed by onClose posts only the
  // failure. The shown flag is separate, which lets a normal show deliver both shown and close.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  Define("onShowSuccess", [queue, onShown, shown](const JavaArgs&) {
    // exchange returns the previous value in one atomic step, so even two simultaneous reports
    // post the action once.
    if (!shown->exchange(true)) queue->Post(onShown);
    return JavaValue{};
  });
  Define("onShowFail", [queue, onShowFailed, ended](const JavaArgs&) {
    if (!ended->exchange(true)) queue->Post(onShowFailed);
    return JavaValue{};
  });
  Define("onClose", [queue, onClose, ended](const JavaArgs&) {
    if (!ended->exchange(true)) queue->Post(onClose);
    return JavaValue{};
  });
}

AdsExt::AdsExt()
    : mNativeAds(engine::AndroidJavaClass(Velmo::Velmo::kCoreClass)
                     .CallStatic<AndroidJavaObject>("modules")
                     .Call<AndroidJavaObject>("ostrel")),
      mActivity(engine::AndroidJavaClass(Velmo::Utility::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity")) {}

AndroidJavaObject AdsExt::MediationManager() const { return mNativeAds.Call<AndroidJavaObject>("getMediationManager"); }

// The single try surrounds the whole loop, so the first failure ends it: if the second of three
// units throws, the first stays created and the third is not attempted. Embedded sources pass a
// second integer argument to the Java method, which is why they need their own branch.
void AdsExt::CreateSources(const char* operation, const char* javaMethod, const std::vector<int>& tuArray,
                           bool embedded) {
  engine::Log::Info(std::string(operation) + " called");
  try {
    AndroidJavaObject mediation = MediationManager();
    for (int tu : tuArray) {
      if (embedded) mediation.Call(javaMethod, static_cast<std::int32_t>(tu), std::int32_t{1});
      else mediation.Call(javaMethod, static_cast<std::int32_t>(tu));
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(operation) + " error " + e.what());
  }
}

void AdsExt::CreateIncentiveSource(const std::vector<int>& tuArray) {
  CreateSources("CreateIncentiveSource", "createIncentiveSource", tuArray, false);
}
void AdsExt::CreatePopupSource(const std::vector<int>& tuArray) {
  CreateSources("CreatePopupSource", "createPopupSource", tuArray, false);
}
void AdsExt::CreateSplashSource(const std::vector<int>& tuArray) {
  CreateSources("CreateSplashSource", "createSplashSource", tuArray, false);
}
void AdsExt::CreateStripSource(const std::vector<int>& tuArray) {
  CreateSources("CreateStripSource", "createStripSource", tuArray, false);
}
void AdsExt::CreateEmbeddedSource(const std::vector<int>& tuArray) {
  CreateSources("CreateEmbeddedSource", "createEmbeddedSource", tuArray, true);
}

void AdsExt::SetCacheTuList(const std::vector<int>& tuList) {
  engine::Log::Info("SetCacheTuList called");
  try {
    // The 120 given here is what the proxy answers whenever Java calls getMaxPidRequests.
    engine::JavaRef strategy = std::make_shared<CacheTuRequestStrategy>(120);
    MediationManager().Call("setCacheTuList", Velmo::Utility::ToJavaAnyList(tuList), strategy);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SetCacheTuList error ") + e.what());
  }
}

double AdsExt::PeekMaterialEcpm(int tu) {
  try {
    return MediationManager().Call<double>("peekMaterialEcpm", static_cast<std::int32_t>(tu));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PeekMaterialEcpm error ") + e.what());
    return -2;
  }
}

// Unlike the mediation calls there is no try here, so an exception from the SDK reaches the
// caller.
void AdsExt::LoadSplashAd(int tu, std::shared_ptr<Velmo::WFAdLoadListener> listener) {
  engine::Log::Info("LoadSplashAd called " + std::to_string(tu));
  Velmo::Velmo::Instance().Ads().Request_With_Callback(tu, std::move(listener));
}

void AdsExt::ShowSplashAd(int tu, Action onShown, Action onShowFail, Action onClose,
                          const std::optional<Velmo::Dictionary>&) {
  engine::Log::Info("AdsExt ShowSplashAd called " + std::to_string(tu));
  // The queue is fetched here, on the main thread, and stored in the listener before Java can
  // report anything.
  engine::JavaRef listener = std::make_shared<SplashAdListener>(std::move(onShown), std::move(onShowFail),
                                                                std::move(onClose), AdManager::TaskQueue());
  // The activity method receives the unit number as text, whereas the mediation calls pass a
  // 32-bit integer.
  mActivity.Call("showCutScreenAd", std::to_string(tu), listener);
}

void AdsExt::SetPrivacyPolicyState(bool hasAccepted) {
  AndroidJavaObject::New("com.wenfold.business.dastra").CallStatic("setPrivacyPolicyState", hasAccepted);
  AndroidJavaObject::New("com.wenfold.business.dastra$Ext").CallStatic("initAfterPrivacyPolicyAccepted");
  engine::Log::Info(std::string("SetPrivacyPolicyState called ") + (hasAccepted ? "True" : "False"));
}
