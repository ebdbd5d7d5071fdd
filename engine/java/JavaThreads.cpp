#include "engine/java/JavaThreads.h"

#include "engine/core/Runtime.h"

namespace engine {

JavaLooper& JavaThreads::worker() {
  if (!worker_) worker_ = std::make_unique<JavaLooper>("java-worker");
  return *worker_;
}

JavaLooper& JavaThreads::ui() {
  if (!ui_) ui_ = std::make_unique<JavaLooper>("android-ui");
  return *ui_;
}

JavaThreads& JavaThreads::Current() { return Runtime::Current().Service<JavaThreads>(); }

}  // namespace engine
