#pragma once
// The Java side's threads of one runtime: a worker thread for loads and requests, and the
// Android UI thread for views. Both start on first use and are joined with the runtime.
#include <memory>
#include "engine/core/RuntimeService.h"
#include "engine/java/JavaLooper.h"

namespace engine {

class JavaThreads : public RuntimeService {
 public:
  JavaLooper& worker();
  JavaLooper& ui();
  // The current runtime's threads.
  static JavaThreads& Current();
  static void RunOnWorker(std::function<void()> task) { Current().worker().Post(std::move(task)); }
  static void RunOnUiThread(std::function<void()> task) { Current().ui().Post(std::move(task)); }

 private:
  std::unique_ptr<JavaLooper> worker_;
  std::unique_ptr<JavaLooper> ui_;
};

}  // namespace engine
