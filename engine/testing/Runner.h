#pragma once
// Drives a fresh engine runtime on a manual clock, so tests step frames deterministically.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/system/UrlOpener.h"

namespace engine::testing {

class Runner {
 public:
  Runner();
  ~Runner();

  Runtime& runtime() { return *runtime_; }
  ManualClock& clock() { return clock_; }

  // One frame after `dt` real seconds.
  void Frame(double dt = 1.0 / 60.0);
  void Frames(int n, double dt = 1.0 / 60.0);
  // Steps frames until pred() holds; false if maxSeconds of real time pass first.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt = 1.0 / 60.0);
  // Real time passes with no frame (a stall); the next frame sees it.
  void AdvanceRealtime(double seconds) { clock_.Advance(seconds); }
  // Links the game asked to open: a runner records them instead of starting a browser.
  const std::vector<std::string>& openedUrls() const { return urls_->opened; }

 private:
  ManualClock clock_;
  std::string dataFolder_;  // a fresh temporary data folder, so no test touches the player's
  std::unique_ptr<Runtime> runtime_;
  std::shared_ptr<RecordingUrlOpener> urls_ = std::make_shared<RecordingUrlOpener>();
};

}  // namespace engine::testing
