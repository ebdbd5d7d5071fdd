/*
 * Collects actions under a lock and runs them in posting order on the thread that calls Drain.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadDispatcher::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets actions run unlocked, so they can call Post without deadlock.
    batch.swap(queue_);
  }
  for (auto& action : batch) {
    try {
      if (action) action();
    } catch (const std::exception& e) {
      Log::Exception("std::exception", e.what());
    }
  }
}

size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
