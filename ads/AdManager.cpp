/*
 * Takes advert requests from the game and passes them to the VelmoHelper that Init creates; until
 * then a request fails or is dropped. Reward, fullscreen, info-flow and banner requests first go
 * through a network test whose result is tracked. Work from other threads goes into one queue per
 * run, found through a mutex-guarded pointer, and LateUpdate runs it on the main thread. Messages
 * about the app returning to the foreground pass a chain of gates before a switch advert starts.
 */
#include "ads/AdManager.h"

#include <mutex>

#include "ads/AdConfig.h"
#include "ads/AdsExt.h"
#include "ads/InterAdUtils.h"
#include "ads/VelmoHelper.h"
#include "core/kit/RZUtilities.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonText.h"
#include "sdk/ABTestManager.h"
#include "sdk/GameServer.h"
#include "sdk/SDKUtil.h"
#include "sdk/TLog.h"

namespace {

// Made at the first use of the front, kept for the run.
struct OnlineClock : engine::RuntimeService {
  Korvane::PlatformPrefs prefs;
  // Built on prefs, so prefs must stay declared above it: members are made in declaration order
  // and destroyed in reverse.
  Korvane::GameRootTime time{prefs};
};

OnlineClock& Clock() { return engine::Runtime::Current().Service<OnlineClock>(); }

// The queue that PostAction reaches from any thread: the running game's, none between runs.
std::mutex liveMutex;
std::shared_ptr<AdTaskQueue> liveQueue;

struct QueueHolder : engine::RuntimeService {
  // The queue member already exists here although it is declared further down, because default
  // member initialisers run before the constructor body.
  QueueHolder() {
    std::lock_guard lock(liveMutex);
    liveQueue = queue;
  }
  // Threads have stopped by now; what they posted late is dropped with the run.
  void OnShutdown() override {
    std::lock_guard lock(liveMutex);
    // Clears the pointer only if it is still this run's queue; a holder made later may have put
    // its own there, and that one must stay.
    if (liveQueue == queue) liveQueue.reset();
  }
  std::shared_ptr<AdTaskQueue> queue = std::make_shared<AdTaskQueue>();
};

// Callers may pass an empty callback; invoking an empty std::function would throw, so it is
// skipped here.
void Run(const AdManager::Action& action) {
  if (action) action();
}

}  // namespace

AdManager::AdManager() = default;
// Defined here because the header only forward-declares VelmoHelper, and destroying the unique_ptr
// needs the complete type.
AdManager::~AdManager() = default;

Korvane::GameRootTime& AdManager::mGameTime() { return Clock().time; }
Korvane::PlatformPrefs& AdManager::mPrefs() { return Clock().prefs; }

std::shared_ptr<AdTaskQueue> AdManager::TaskQueue() {
  std::shared_ptr<AdTaskQueue> queue = engine::Runtime::Current().Service<QueueHolder>().queue;
  AdManager::Instance();  // someone must drain it
  return queue;
}

// Copies the shared pointer under the lock and posts after releasing it. The copy keeps the queue
// alive if the run shuts down in between, and liveMutex is not held while the queue takes its own
// mutex.
void AdManager::PostAction(Action action) {
  std::shared_ptr<AdTaskQueue> queue;
  {
    std::lock_guard lock(liveMutex);
    queue = liveQueue;
  }
  if (queue) queue->Post(std::move(action));
  else engine::Log::Warning("VelmoTuCache advert action posted while no game runs, dropped");
}

void AdManager::PostDelay(Action action, float delay) {
  if (AdManager* front = Instance()) front->StartRoutine(front->Delay(std::move(action), delay));
}

// The action is taken by value so that the coroutine frame owns it across the wait. When the wait
// ends it joins the back of the queue instead of running directly, so it keeps its place among the
// other posted actions.
engine::Routine AdManager::Delay(Action action, float delay) {
  co_await engine::WaitForSeconds{delay};
  TaskQueue()->Post(std::move(action));
}

void AdManager::Awake() {
  // Creates the holder now, so that PostAction on another thread finds a live queue even if no
  // main-thread code has asked for it yet.
  engine::Runtime::Current().Service<QueueHolder>();
  // The hook looks the manager up at each call instead of capturing this, so it does nothing when
  // Instance() gives null.
  Korvane::SDKUtil::HideBannerAd = [](int tu) {
    if (AdManager* front = AdManager::Instance()) front->HideBannerAd(tu);
  };
}

void AdManager::LateUpdate() { engine::Runtime::Current().Service<QueueHolder>().queue->Drain(); }

void AdManager::Init() {
  engine::Log::Info("AdManager.Init()");
  // This pointer is also what IsInit tests and what the Start methods check before they forward a
  // request.
  helper = std::make_unique<VelmoHelper>();
  mGameTime().Init();
  mPrefs().Init();
  StartRoutine(GameServer::CoContinueSendKeyAction());
}

void AdManager::OnApplicationPause(bool pauseStatus) {
  mGameTime().OnApplicationPause(pauseStatus);
  // Saved when pausing because Android may end a background process without a quit callback.
  if (pauseStatus) mPrefs().Save();
}

void AdManager::OnApplicationQuit() {
  // Quitting counts as a pause for the clock, and the clock is told first so that anything it
  // writes to the prefs is included in the save.
  mGameTime().OnApplicationPause(true);
  mPrefs().Save();
}

bool AdManager::NetworkTest(const std::string& position) {
  const bool ok = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  // Tracked with the position as the caller gave it, since the callers apply PositionRule only
  // after this test.
  Korvane::TrackingPointUtil::Add("path_skelda", "network_available", "network_if", ok ? 1 : 0, "ad_position",
                                  position);
  return ok;
}

// An empty position is logged as an error but does not stop the advert: the request goes on under
// "unlock_event".
std::string AdManager::PositionRule(std::string position) {
  if (!position.empty()) return position;
  engine::Log::Error("广告位置字段必填，用于埋点");
  return "unlock_event";
}

void AdManager::StartRewardAd(int tu, Action onDoneCallback, Action onFailCallback, bool showLoading,
                              std::string position) {
  if (!NetworkTest(position)) {
    engine::Log::Warning("StartRewardAd network error");
    Run(onFailCallback);
    Korvane::RZUtilities::SafeExecute(NetworkInvalidToastEvent);
    return;
  }
  position = PositionRule(std::move(position));
  engine::Log::Info(engine::Format("[Ad]StartRewardAd: tu:[{0}]", tu));
  // Joins the caller's failure callback and the toast event, in that order, so a missing helper
  // and a failed show end the same way. It captures this, so the manager must outlive the request.
  Action failed = [this, onFailCallback] {
    Run(onFailCallback);
    Korvane::RZUtilities::SafeExecute(AdFailedToastEvent);
  };
  if (!helper) {
    engine::Log::Error("VelmoTuCache StartRewardAd before AdManager.Init, failed");
    failed();
    return;
  }
  helper->StartRewardAd(tu, std::move(onDoneCallback), failed, showLoading, position);
}

// Failure reaches only the caller's callback; unlike StartRewardAd, no toast event is raised.
void AdManager::StartFullscreenAd(int tu, std::vector<AdType> adTypes, Action onDoneCallback, Action onFailCallback,
                                  bool showLoading, std::string position) {
  if (!NetworkTest(position)) {
    engine::Log::Warning("StartFullscreenAd network error");
    Run(onFailCallback);
    return;
  }
  position = PositionRule(std::move(position));
  engine::Log::Info(engine::Format("[Ad]StartFullscreenAd: tu:[{0}]", tu));
  if (!helper) {
    engine::Log::Error("VelmoTuCache StartFullscreenAd before AdManager.Init, failed");
    Run(onFailCallback);
    return;
  }
  helper->StartFullScreenAd(tu, std::move(adTypes), std::move(onDoneCallback), std::move(onFailCallback),
                            showLoading, position);
}

void AdManager::StartInfoFlowAd(int tu, std::string uniqueId, InfoFlowType type, int x, int y, int width, int height,
                                UnitAction onShow, UnitAction onClick, UnitAction onClose, UnitAction onFail,
                                std::string position) {
  if (!NetworkTest(position)) {
    engine::Log::Warning("StartInfoFlowAd network error");
    return;
  }
  position = PositionRule(std::move(position));
  engine::Log::Info(engine::Format("[Ad]StartInfoFlowAd: tu:[{0},uniqueId:{1}]", tu, uniqueId));
  // onClose is passed ahead of onClick, the other way round from this method's own parameters. All
  // four callbacks share one type, so the compiler cannot notice a swapped pair.
  if (helper)
    helper->ShowInfoFlowAd(tu, uniqueId, type, x, y, width, height, std::move(onShow), std::move(onClose),
                           std::move(onClick), std::move(onFail), position);
}

void AdManager::HideInfoFlowAd(int tu, const std::string& uniqueId, bool bCache) {
  engine::Log::Info(engine::Format("[Ad]HideInfoFlowAd: tu:[{0},uniqueId:{1}]", tu, uniqueId));
  if (helper) helper->HideInfoFlowAd(tu, uniqueId, bCache);
}

void AdManager::StartBannerAd(int tu, const std::string&, Action onShown, const std::string& position) {
  if (!NetworkTest(position)) {
    engine::Log::Warning("StartBannerAd network error");
    return;
  }
  if (helper) helper->showBannerAd(tu, 0, std::move(onShown), position);
}

void AdManager::HideBannerAd(int tu) {
  if (helper) helper->hideBannerAd(tu);
}

// Starts the same unit and position as OnAppForeground but applies none of its gates for switch,
// duration, daily limit or cooldown.
void AdManager::StartSplashAd() {
  if (!helper) {
    engine::Log::Error("VelmoTuCache StartSplashAd before AdManager.Init, ignored");
    return;
  }
  helper->StartFeedsAd(AdConfig::TU_FullScreen_Common, "switch_foreground_ad", nullptr, nullptr);
}

void AdManager::StartVarnelAd(int tu, Action onDoneCallback, Action onFailCallback) {
  engine::Log::Info(engine::Format("[Ad]StartVarnelAd: tu:[{0}]", tu));
  if (!helper) {
    engine::Log::Error("VelmoTuCache StartVarnelAd before AdManager.Init, failed");
    Run(onFailCallback);
    return;
  }
  helper->StartVarnelAd(tu, std::move(onDoneCallback), std::move(onFailCallback));
}

// A missing field keeps its default, while a field of the wrong type rejects the whole record. For
// example {"isForeground":true} gives duration 0, {} reads as background, and {"duration":12.5}
// gives nothing because the number is not an integer.
std::optional<AdManager::AppStateModel> AdManager::ParseAppState(const std::string& stateJson) {
  std::optional<nlohmann::json> doc = engine::JsonText::Parse(stateJson);
  if (!doc || !doc->is_object()) return std::nullopt;
  AppStateModel model;
  auto foreground = doc->find("isForeground");
  if (foreground != doc->end()) {
    if (!foreground->is_boolean()) return std::nullopt;
    model.isForeground = foreground->get<bool>();
  }
  auto duration = doc->find("duration");
  if (duration != doc->end()) {
    if (!duration->is_number_integer()) return std::nullopt;
    model.duration = duration->get<long long>();
  }
  return model;
}

// The gates run in a fixed order, each ending the method with a log line: remote switch, helper
// present, readable record, foreground state, time away, then the interstitial limits.
void AdManager::OnAppForeground(const std::string& stateJson) {
  mainland::ABTestManager& ab = *mainland::ABTestManager::Instance();
  if (!ab.IsSwitchAdOpen()) {
    engine::Log::Warning("VelmoTuCache switch ad is closed, don't show ad");
    return;
  }
  if (!helper) {
    engine::Log::Warning("VelmoTuCache VelmoHelp has not been initialized, can't show switch ad");
    return;
  }
  AdsExt::Instance();
  std::optional<AppStateModel> state = ParseAppState(stateJson);
  if (!state) {
    engine::Log::Warning("VelmoTuCache foreground message is not a state record, ignored");
    return;
  }
  if (!state->isForeground) {
    engine::Log::Info(engine::Format("{0} OnAppBackground with duration {1}", "VelmoTuCache", state->duration));
    return;
  }
  engine::Log::Info("VelmoTuCache prepare check show switch ad");
  const long long gap = ab.GetSplashGapTime();
  // The gap itself is enough: with a gap of 30, a duration of 29 is refused and 30 goes on.
  if (state->duration < gap) {
    engine::Log::Warning(
        engine::Format("{0} not show switch ad for duration {1} < {2}", "VelmoTuCache", state->duration, gap));
    return;
  }
  engine::Log::Info(
      engine::Format("{0} Is show switch ad for duration {1} >= interval {2}", "VelmoTuCache", state->duration, gap));
  // Shares the daily limit and cooldown of interstitials, but not the level check, which only
  // ShouldShowInterstitialAd makes.
  if (InterAdUtils::CouldShowAd()) {
    engine::Log::Info("VelmoTuCache all pass through, show switch ad");
    helper->StartFeedsAd(AdConfig::TU_FullScreen_Common, "switch_foreground_ad", nullptr, nullptr);
  } else {
    engine::Log::Warning("VelmoTuCache Is inter ad run out, don't show switch ad");
  }
}
