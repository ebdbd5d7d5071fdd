/*
 * Keeps the loaded slots, their prices, the switches and a log of calls behind one mutex, and
 * plays out loads and shows from them. Load puts a slot in the cache and answers its callback at
 * once or after a delay; ShowFullScreen takes the slot out again and opens a panel on the main
 * thread. Answer delivers results and counts them. The mutex is released before a Java proxy is
 * called, so a callback may call back into this object.
 */
#include "android/AdvertSdk.h"

#include <chrono>

#include "android/AdvertPanel.h"
#include "engine/core/Log.h"
#include "engine/java/JavaInstance.h"

namespace android {

namespace {
constexpr size_t kMaxNotedCalls = 512;  // a long run keeps only the latest calls
}

AdvertSdk::AdvertSdk(engine::JavaLooper& ui, engine::MainThreadDispatcher& main) : ui_(ui), main_(main) {}

AdvertSdk::~AdvertSdk() { Stop(); }

void AdvertSdk::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Wakes a delayed answer that is still waiting, so stopping the thread next need not sit out the
  // rest of its delay.
  changed_.notify_all();
  sdkThread_.Stop();
  // The noted calls hold Java objects that hold this SDK (the activity, the managers).
  std::vector<SdkCall> calls;
  // The lock is declared after the vector and so is released first; the Java objects are then let
  // go without the mutex held.
  std::lock_guard lock(mutex_);
  calls.swap(calls_);
}

AdvertSwitches AdvertSdk::switches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}

void AdvertSdk::SetSwitches(AdvertSwitches switches) {
  std::lock_guard lock(mutex_);
  switches_ = std::move(switches);
}

void AdvertSdk::SetEcpm(int slot, double ecpm) {
  std::lock_guard lock(mutex_);
  ecpm_[slot] = ecpm;
}

void AdvertSdk::PutInCache(int slot) {
  std::lock_guard lock(mutex_);
  cache_.insert(slot);
}

bool AdvertSdk::HasCache(int slot) const {
  std::lock_guard lock(mutex_);
  return cache_.count(slot) != 0;
}

double AdvertSdk::PeekEcpm(int slot) const {
  std::lock_guard lock(mutex_);
  if (!cache_.count(slot)) return 0.0;
  auto it = ecpm_.find(slot);
  return it == ecpm_.end() ? kDefaultEcpm : it->second;
}

// Equal prices keep the earlier candidate. With 5 cached and unpriced (1.0), 7 cached at 2.5 and 9
// priced 9.0 but not cached, the result is 7. Starting from -1 lets a cached slot priced 0 still
// win.
int AdvertSdk::HighestEcpm(const std::vector<int>& candidates) const {
  int best = 0;
  double bestEcpm = -1;
  for (int slot : candidates) {
    if (!HasCache(slot)) continue;
    const double ecpm = PeekEcpm(slot);
    if (ecpm > bestEcpm) {
      best = slot;
      bestEcpm = ecpm;
    }
  }
  return best;
}

// The call is logged before the exception is raised, so refused calls show up in Calls too.
void AdvertSdk::Note(const std::string& method, const engine::JavaArgs& args) {
  bool raise = false;
  {
    std::lock_guard lock(mutex_);
    if (calls_.size() >= kMaxNotedCalls) calls_.erase(calls_.begin());
    calls_.push_back({method, args, engine::JavaLooper::CurrentThreadName()});
    raise = switches_.throwOn.count("*") || switches_.throwOn.count(method);
  }
  if (raise) throw engine::AndroidJavaException("java.lang.IllegalStateException: stand-in SDK refuses " + method);
}

std::vector<SdkCall> AdvertSdk::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<SdkCall> AdvertSdk::CallsOf(const std::string& method) const {
  std::vector<SdkCall> out;
  for (SdkCall& call : Calls())
    if (call.method == method) out.push_back(std::move(call));
  return out;
}

void AdvertSdk::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void AdvertSdk::Answer(const engine::JavaRef& proxy, const std::string& method, const engine::JavaArgs& args) {
  const int copies = switches().callbackCopies;
  for (int i = 0; i < copies; ++i) {
    if (proxy) proxy->Call(method, args);
    {
      std::lock_guard lock(mutex_);
      // Counted after the call returns, and also for a null proxy, so a waiter knows the callback
      // has already run.
      ++delivered_;
    }
    changed_.notify_all();
  }
}

void AdvertSdk::AnswerAfter(double seconds, engine::JavaRef proxy, std::string method, engine::JavaArgs args) {
  auto self = shared_from_this();
  // The due time is fixed when the load is made, not when the task starts, so two loads made
  // together with a 2 s delay both answer after about 2 s rather than 2 and 4.
  const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  sdkThread_.Post([self, due, proxy = std::move(proxy), method = std::move(method), args = std::move(args)] {
    {
      std::unique_lock lock(self->mutex_);
      // Answer notifies the same condition, so the predicate keeps those wake-ups from ending the
      // delay early.
      self->changed_.wait_until(lock, due, [&] { return self->stopping_; });
      if (self->stopping_) return;
    }
    self->Answer(proxy, method, args);
  });
}

void AdvertSdk::Load(int slot, engine::JavaRef callback, const std::string& onOk, const std::string& onFail,
                     engine::JavaArgs okArgs) {
  const AdvertSwitches s = switches();
  // The slot counts as cached before the callback hears of it, even when the answer is delayed. A
  // failed load leaves an earlier cached advert in place.
  if (s.fill) PutInCache(slot);
  const std::string& method = s.fill ? onOk : onFail;
  if (!s.fill) okArgs.clear();
  if (s.delaySeconds > 0) AnswerAfter(s.delaySeconds, std::move(callback), method, std::move(okArgs));
  else Answer(callback, method, okArgs);
}

void AdvertSdk::ShowFullScreen(AdvertKind kind, int slot, ShowCallbacks callbacks) {
  bool cached = false;
  {
    std::lock_guard lock(mutex_);
    cached = cache_.erase(slot) != 0;  // a shown advert leaves the cache
  }
  // The slot has already left the cache here, so a show that fails through the switch still needs
  // a new load.
  if (!cached || switches().failDuringShow) {
    Answer(callbacks.fetch, "onFailed");
    return;
  }
  auto self = shared_from_this();
  OnMainThread([self, kind, slot, callbacks] { AdvertPanel::Open(self, kind, slot, callbacks); });
}

void AdvertSdk::OnUiThread(std::function<void()> task) { ui_.Post(std::move(task)); }
void AdvertSdk::OnMainThread(std::function<void()> task) { main_.Post(std::move(task)); }

int AdvertSdk::Delivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

// The count is a running total that ClearCalls does not reset, so add the expected results to
// Delivered() taken beforehand. Returns false when the bound passes first.
bool AdvertSdk::WaitDelivered(int count, double boundSeconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::duration<double>(boundSeconds), [&] { return delivered_ >= count; });
}

bool AdvertSdk::panelShown() const {
  std::lock_guard lock(mutex_);
  return panelShown_;
}

void AdvertSdk::set_panelShown(bool shown) {
  std::lock_guard lock(mutex_);
  panelShown_ = shown;
}

}  // namespace android
