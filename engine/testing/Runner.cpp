#include "engine/testing/Runner.h"

namespace engine::testing {

Runner::Runner() : runtime_(std::make_unique<Runtime>(clock_)) {}
Runner::~Runner() = default;

void Runner::Frame(double dt) {
  clock_.Advance(dt);
  runtime_->Tick();
}

void Runner::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

bool Runner::RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt) {
  double elapsed = 0;
  while (!pred()) {
    if (elapsed >= maxSeconds) return false;
    Frame(dt);
    elapsed += dt;
  }
  return true;
}

}  // namespace engine::testing
