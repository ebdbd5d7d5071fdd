#pragma once
// Drives a fresh engine runtime on a manual clock, so tests step frames deterministically.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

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

 private:
  ManualClock clock_;
  std::string dataFolder_;  // a fresh temporary data folder, so no test touches the player's
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine::testing
