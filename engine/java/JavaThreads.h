#pragma once
// The Java side's threads of one runtime: a worker thread for loads and requests, and the
// Android UI thread for views. Each starts on first use, from whichever thread asks first,
// and both are stopped and joined when the runtime ends.
#include <memory>
#include <mutex>
#include "engine/core/RuntimeService.h"
#include "engine/java/JavaLooper.h"

namespace engine {

class JavaThreads : public RuntimeService {
 public:
  JavaLooper& worker();
  JavaLooper& ui();
  // The current runtime's threads; ask on the main thread and keep the reference.
  static JavaThreads& Current();
  static void RunOnWorker(std::function<void()> task) { Current().worker().Post(std::move(task)); }
  static void RunOnUiThread(std::function<void()> task) { Current().ui().Post(std::move(task)); }

  // Blocks until both threads have run everything posted so far (tests).
  void WaitIdle();
  void OnShutdown() override;

 private:
  JavaLooper& Get(std::unique_ptr<JavaLooper>& slot, const char* name);

  std::mutex mutex_;
  std::unique_ptr<JavaLooper> worker_;
  std::unique_ptr<JavaLooper> ui_;
};

}  // namespace engine
