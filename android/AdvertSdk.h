#pragma once
// The advert side of the stand-in publisher SDK: which slots hold a loaded advert and at what
// price, how loads and shows answer, and the switches tests use to make them misbehave. Load
// results come on the thread that made the call (or, delayed, on the SDK's own thread); show
// and view results come on the Android UI thread; a shown full-screen advert is a panel on
// the main thread. Safe to use from any thread.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/java/JavaLooper.h"
#include "engine/java/JavaValue.h"

namespace android {

struct AdvertSwitches {
  bool fill = true;           // a load finds an advert
  int callbackCopies = 1;     // each result is delivered this often: 0 never, 2 twice
  double delaySeconds = 0;    // real seconds before a load's result, on the SDK's own thread
  bool failDuringShow = false;  // a full-screen show reports a failure instead of showing
  bool autoClose = false;     // a shown advert closes itself when its countdown ends
  float rewardedSeconds = 5.0f;      // countdown of a rewarded advert; the reward comes at its end
  float interstitialSeconds = 3.0f;  // countdown before an interstitial may be closed
  std::set<std::string> throwOn;     // Java methods that raise ("*": every advert call)
};

// One Java call that reached the SDK, with the thread it came on.
struct SdkCall {
  std::string method;
  engine::JavaArgs args;
  std::string thread;
};

enum class AdvertKind { Rewarded, Interstitial, NativePopup, Splash };

class AdvertSdk : public std::enable_shared_from_this<AdvertSdk> {
 public:
  static constexpr double kDefaultEcpm = 1.0;
  static constexpr float kRewardAmount = 10.0f;
  static constexpr const char* kRewardCurrency = "coin";

  AdvertSdk(engine::JavaLooper& ui, engine::MainThreadDispatcher& main);
  ~AdvertSdk();
  AdvertSdk(const AdvertSdk&) = delete;
  AdvertSdk& operator=(const AdvertSdk&) = delete;

  AdvertSwitches switches() const;
  void SetSwitches(AdvertSwitches switches);
  void SetEcpm(int slot, double ecpm);
  void PutInCache(int slot);

  bool HasCache(int slot) const;
  double PeekEcpm(int slot) const;
  // The cached candidate with the highest price; 0 when none is cached.
  int HighestEcpm(const std::vector<int>& candidates) const;

  // Every call notes itself, then raises when the switches say so.
  void Note(const std::string& method, const engine::JavaArgs& args);
  std::vector<SdkCall> Calls() const;
  std::vector<SdkCall> CallsOf(const std::string& method) const;
  void ClearCalls();

  // A load of the slot answering `callback` with `onOk` or `onFail`.
  void Load(int slot, engine::JavaRef callback, const std::string& onOk, const std::string& onFail,
            engine::JavaArgs okArgs = {});
  // A full-screen show: a failure through `fetch`, or the panel on the main thread.
  struct ShowCallbacks {
    engine::JavaRef fetch, click, close, reward;  // proxies; any may be null
  };
  void ShowFullScreen(AdvertKind kind, int slot, ShowCallbacks callbacks);

  // Calls `method` on a proxy, as often as the copies switch says, on this thread.
  void Answer(const engine::JavaRef& proxy, const std::string& method, const engine::JavaArgs& args = {});
  void OnUiThread(std::function<void()> task);
  void OnMainThread(std::function<void()> task);
  // Results delivered so far (every copy counts); tests wait for a count with a bound.
  int Delivered() const;
  bool WaitDelivered(int count, double boundSeconds) const;

  // The panel currently shown, if any (main thread).
  bool panelShown() const;
  void set_panelShown(bool shown);

  // Ends the SDK's own thread (runtime shutdown).
  void Stop();

 private:
  void AnswerAfter(double seconds, engine::JavaRef proxy, std::string method, engine::JavaArgs args);

  engine::JavaLooper& ui_;
  engine::MainThreadDispatcher& main_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  AdvertSwitches switches_;
  std::map<int, double> ecpm_;
  std::set<int> cache_;
  std::vector<SdkCall> calls_;
  int delivered_ = 0;
  bool panelShown_ = false;
  bool stopping_ = false;
  engine::JavaLooper sdkThread_{"sdk-callbacks"};
};

}  // namespace android
