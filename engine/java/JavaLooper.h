#pragma once
// One Java-side thread running posted tasks in the order posted (a worker or the UI thread).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class JavaLooper {
 public:
  explicit JavaLooper(std::string name);
  // Stops as Stop does.
  ~JavaLooper();
  JavaLooper(const JavaLooper&) = delete;
  JavaLooper& operator=(const JavaLooper&) = delete;

  const std::string& name() const { return name_; }
  // A task that throws is logged; the tasks after it still run. Once stopped, a posted task
  // is dropped with a log line (the process is ending).
  void Post(std::function<void()> task);
  // Blocks until every task posted so far has run (tests and shutdown).
  void WaitIdle();
  // Runs what is still queued, then joins the thread. Called from the thread itself it only
  // marks the looper stopped.
  void Stop();
  // How many tasks were accepted so far.
  unsigned long long PostedCount();
  bool IsCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }
  // The name of the looper whose thread is calling, or "main" for any other thread.
  static const std::string& CurrentThreadName();

 private:
  void Loop();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  unsigned long long posted_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
