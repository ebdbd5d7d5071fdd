#pragma once
// A locked first-in-first-out queue of actions posted from any thread and run on the
// main thread, once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  void Post(std::function<void()> action);
  // Runs what was queued before the call; actions posted meanwhile wait for the next drain.
  void Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
