/*
 * A mutex-guarded first-in, first-out queue that takes actions out one at a time and runs each
 * outside the lock.
 */
#include "ads/AdTaskQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"



void AdTaskQueue::Post(Action action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

bool AdTaskQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

int AdTaskQueue::Drain() {
  int ran = 0;
  while (true) {
    Action action;
    {
      // The lock ends before the action runs; std::mutex is not recursive, so an action that calls
      // Post would otherwise deadlock.
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return ran;
      if (ran >= kMaxActionsPerDrain) {
        engine::Log::Warning("VelmoTuCache advert queue drain stopped after " + std::to_string(ran) + " actions, " +
                             std::to_string(queue_.size()) + " wait for the next frame");
        return ran;
      }
      action = std::move(queue_.front());
      queue_.pop_front();
    }
    // Empty actions count towards the limit and the result too, although nothing runs.
    ++ran;
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("VelmoTuCache advert action failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("VelmoTuCache advert action failed");
    }
  }
}


