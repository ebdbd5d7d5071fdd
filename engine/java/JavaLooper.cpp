/*
 * Runs posted tasks one at a time on a dedicated thread. Post and Loop share the queue under
 * mutex_: wake_ tells the thread of work or a stop, idle_ tells WaitIdle that nothing is queued or
 * running. Stop refuses new tasks but lets the queued ones finish.
 */
#include "engine/java/JavaLooper.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {
thread_local const std::string* currentName = nullptr;
const std::string kMainName = "main";
}  // namespace

JavaLooper::JavaLooper(std::string name) : name_(std::move(name)), thread_([this] { Loop(); }) {}

JavaLooper::~JavaLooper() { Stop(); }

const std::string& JavaLooper::CurrentThreadName() { return currentName ? *currentName : kMainName; }

void JavaLooper::Post(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      tasks_.push_back(std::move(task));
      ++posted_;
      wake_.notify_one();
      return;
    }
  }
  Log::Warning(name_ + ": a task posted after the thread stopped is dropped");
}

void JavaLooper::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last task leaves it before it runs, and busy_ covers that
  // time. A task must not wait on its own looper, since busy_ stays set until it returns.
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

unsigned long long JavaLooper::PostedCount() {
  std::lock_guard lock(mutex_);
  return posted_;
}

void JavaLooper::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A thread cannot join itself, and after an earlier join there is nothing left to join.
  if (IsCurrentThread() || !thread_.joinable()) return;
  thread_.join();
}

void JavaLooper::Loop() {
  currentName = &name_;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) break;  // stopping with nothing left
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    // Unlocked while the task runs, so it can post to this same looper without deadlock.
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception("AndroidJavaException", name_ + ": " + e.what());
    }
    task = nullptr;  // what the task held goes on this thread, outside the lock
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace engine
