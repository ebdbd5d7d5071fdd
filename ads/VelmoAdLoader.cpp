/*
 * Runs one SDK load per unit and shares its result among the callers waiting for it. Each public
 * load method passes Load a small start function, which Load calls just when the unit was idle.
 * The SDK's answer, the watchdog and a refused start all end in Notify, which compares load
 * numbers before it empties the list and calls the listeners. The lists and numbers live in a
 * service of the current runtime.
 */
#include "ads/VelmoAdLoader.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdWatchdog.h"
#include "ads/AdsExt.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "sdk/CrashReporter.h"
#include "sdk/WFAdManager.h"

namespace {

constexpr const char* TAG = "VelmoTuCache";

// The listener lists of the running game, by unit. An empty list means the unit is idle.
struct LoaderState : engine::RuntimeService {
  struct Entry {
    std::vector<VelmoAdLoader::Listener> listeners;
    std::uint64_t load = 0;  // the load in flight, 0 when idle
    int watchdog = 0;
  };
  // Entries stay after a load ends, so a unit found here may be idle; one not found has never been
  // requested in this run.
  std::map<int, Entry> units;
  // Starts at 1 because a load number of 0 marks an idle entry.
  std::uint64_t nextLoad = 1;
};

LoaderState& State() { return engine::Runtime::Current().Service<LoaderState>(); }

// The facade loads full-screen adverts through their show listeners' fetch slots: these pass
// the result on to the loader's own listener.
template <class Base>
class FetchToLoad : public Base {
 public:
  explicit FetchToLoad(std::shared_ptr<VelmoAdLoader::AdLoadListener> load) : load_(std::move(load)) {}
  void onSuccess() override { load_->onSuccess(); }
  void onFailed() override { load_->onFailed(); }

 private:
  std::shared_ptr<VelmoAdLoader::AdLoadListener> load_;
};

}  // namespace

void VelmoAdLoader::AdLoadListener::onSuccess() {
  WFAdLoadListener::onSuccess();
  VelmoAdLoader::Instance()->Notify(mTu, true, mLoad);
}

void VelmoAdLoader::AdLoadListener::onFailed() {
  WFAdLoadListener::onFailed();
  VelmoAdLoader::Instance()->Notify(mTu, false, mLoad);
}

void VelmoAdLoader::LoadRewardedVideoAd(int tu, Listener listener) {
  Load(tu, std::move(listener), "RewardedVideoAd", [tu](std::shared_ptr<AdLoadListener> l) {
    Velmo::WFAdManager::Instance().loadRewardedVideoAd(
        tu, std::make_shared<FetchToLoad<Velmo::WFRewardedVideoAdListener>>(std::move(l)));
  });
}

void VelmoAdLoader::LoadInterstitialAd(int tu, Listener listener) {
  Load(tu, std::move(listener), "InterstitialAd", [tu](std::shared_ptr<AdLoadListener> l) {
    Velmo::WFAdManager::Instance().loadInterstitialAd(
        tu, std::make_shared<FetchToLoad<Velmo::WFInterstitialAdListener>>(std::move(l)));
  });
}

void VelmoAdLoader::LoadNativeAd(int tu, Velmo::WFSizeModel sizeModel, Listener listener) {
  Load(tu, std::move(listener), "NativeAd", [tu, sizeModel](std::shared_ptr<AdLoadListener> l) {
    Velmo::WFAdManager::Instance().loadNativeAd(tu, sizeModel, std::move(l));
  });
}

void VelmoAdLoader::LoadBannerAd(int tu, Velmo::WFSizeModel sizeModel, Listener listener) {
  Load(tu, std::move(listener), "BannerAd", [tu, sizeModel](std::shared_ptr<AdLoadListener> l) {
    Velmo::WFAdManager::Instance().loadBannerAd(tu, sizeModel, std::move(l));
  });
}

void VelmoAdLoader::LoadSplashAd(int tu, Listener listener) {
  Load(tu, std::move(listener), "SplashAd",
       [tu](std::shared_ptr<AdLoadListener> l) { AdsExt::Instance()->LoadSplashAd(tu, std::move(l)); });
}

bool VelmoAdLoader::IsLoading(int tu) const {
  const LoaderState& state = State();
  // Uses find rather than the index operator, so asking about an unknown unit does not create an
  // entry, which Notify would take for a requested one.
  auto it = state.units.find(tu);
  return it != state.units.end() && !it->second.listeners.empty();
}

void VelmoAdLoader::AppendToListenerList(int tu, Listener listener) {
  if (listener && listener->adSlot() == 0) listener->set_adSlot(tu);  // for its log lines
  // An empty listener is stored as well: it makes the unit count as loading, and Notify skips it.
  State().units[tu].listeners.push_back(std::move(listener));
}

void VelmoAdLoader::Load(int tu, Listener listener, const char* kind, const Start& start) {
  // Must be read before the append, which makes the list non-empty and so every unit look busy.
  const bool wasLoading = IsLoading(tu);
  AppendToListenerList(tu, std::move(listener));
  if (wasLoading) {
    engine::Log::Info(engine::Format(std::string("{0} conflict load for ") + kind + " {1}", TAG, tu));
    return;
  }
  LoaderState& state = State();
  // A fresh number for every load is what lets Notify tell a late answer from the current one.
  const std::uint64_t load = state.nextLoad++;
  LoaderState::Entry& entry = state.units[tu];
  entry.load = load;
  // Load number and watchdog are in place before the SDK is called, so an answer given inside that
  // call finds its load and cancels the timer.
  entry.watchdog = AdWatchdog::Start(kLoadTimeoutSeconds, [tu, load] {
    engine::Log::Warning(engine::Format("{0} load of {1} got no answer in {2} s, ended as failed", TAG, tu,
                                        static_cast<int>(kLoadTimeoutSeconds)));
    // The timer has fired, so its handle is cleared before Notify passes it to Cancel.
    if (auto* runtime = engine::Runtime::CurrentOrNull())
      if (auto* s = runtime->FindService<LoaderState>()) s->units[tu].watchdog = 0;
    VelmoAdLoader::Instance()->Notify(tu, false, load);
  });
  try {
    auto listener = std::make_shared<AdLoadListener>(tu, load);
    listener->set_adSlot(tu);
    start(std::move(listener));
  } catch (const std::exception& e) {
    // The SDK refused the call itself: the load fails, in a later frame like any answer.
    engine::Log::Error(engine::Format("{0} load of {1} could not start: {2}", TAG, tu, e.what()));
    AdManager::PostAction([tu, load] { VelmoAdLoader::Instance()->Notify(tu, false, load); });
  }
}

// Without a load number it ends whatever load the unit has in flight.
void VelmoAdLoader::NotifyAdLoadListener(int tu, bool isSuccess) { Notify(tu, isSuccess, std::nullopt); }

void VelmoAdLoader::Notify(int tu, bool isSuccess, std::optional<std::uint64_t> load) {
  LoaderState& state = State();
  auto it = state.units.find(tu);
  if (it == state.units.end()) {
    const std::string message = engine::Format("{0} notify empty listener {1}", TAG, tu);
    engine::Log::Error(message);
    sdk::CrashReporter::ReportException("VelmoAdLoader Error", message);
    return;
  }
  LoaderState::Entry& entry = it->second;
  // A repeated or late answer finds its load already ended.
  if (entry.load == 0 || (load && *load != entry.load)) return;
  AdWatchdog::Cancel(entry.watchdog);
  // Cleared, like the list, before any listener runs; from here on the unit is idle and a new Load
  // may refill this entry while the loop works on its own copy.
  entry.load = 0;
  // Taken out first: a listener that asks for the same unit again starts a fresh load.
  std::vector<Listener> waiting;
  waiting.swap(entry.listeners);
  for (const Listener& listener : waiting) {
    if (!listener) continue;
    if (isSuccess) listener->onSuccess();
    else listener->onFailed();
  }
}

void VelmoAdLoader::Dump() const {
  for (const auto& [tu, entry] : State().units)
    if (!entry.listeners.empty())
      engine::Log::Info(engine::Format("{0} Listener load listener {1} : {2}", TAG, tu, entry.listeners.size()));
}
