#include "engine/java/JavaThreads.h"

#include "engine/core/Runtime.h"

namespace engine {

JavaLooper& JavaThreads::Get(std::unique_ptr<JavaLooper>& slot, const char* name) {
  std::lock_guard lock(mutex_);
  if (!slot) slot = std::make_unique<JavaLooper>(name);
  return *slot;
}

JavaLooper& JavaThreads::worker() { return Get(worker_, "java-worker"); }
JavaLooper& JavaThreads::ui() { return Get(ui_, "android-ui"); }

JavaThreads& JavaThreads::Current() { return Runtime::Current().Service<JavaThreads>(); }

void JavaThreads::WaitIdle() {
  // Work on one thread may post to the other: settle until a pass posts nothing new.
  for (;;) {
    const unsigned long long before = worker().PostedCount() + ui().PostedCount();
    worker().WaitIdle();
    ui().WaitIdle();
    if (worker().PostedCount() + ui().PostedCount() == before) return;
  }
}

void JavaThreads::OnShutdown() {
  // Created here if never used, so no thread can start one afterwards.
  worker().Stop();
  ui().Stop();
}

}  // namespace engine
