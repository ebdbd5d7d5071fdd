#pragma once
// The advert queue: every advert callback comes back to the main thread through it. Any thread
// posts; only the main thread drains, once per frame, running actions in posting order, those
// posted during the drain included.
#include <deque>
#include <functional>
#include <mutex>



class AdTaskQueue {
 public:
  using Action = std::function<void()>;
  // A drain stops here and leaves the rest for the next frame, so an action that keeps
  // posting itself (or a flood from another thread) cannot hold a frame for ever.
  static constexpr int kMaxActionsPerDrain = 4096;

  void Post(Action action);
  // Runs what is queued; a throwing action is logged and the drain goes on. Answers how many ran.
  int Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Action> queue_;
};


