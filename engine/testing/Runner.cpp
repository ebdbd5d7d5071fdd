/*
 * Sets up a runtime with a manual clock, a temporary data folder, a link recorder and a fixed
 * random seed, then steps it on request.
 */
#include "engine/testing/Runner.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/system/SystemSources.h"

namespace engine::testing {

Runner::Runner() : runtime_(std::make_unique<Runtime>(clock_)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "giants-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path. On failure dataFolder_
  // stays empty and the destructor removes nothing.
  if (::mkdtemp(pattern.data())) {
    dataFolder_ = pattern;
    runtime_->application().persistentDataPath = dataFolder_;
  }
  Application::UseUrlOpener(urls_);
  // The same draws on every run.
  runtime_->Service<SystemSources>().random.Seed(1);
}

Runner::~Runner() {
  // The runtime goes first, so that it no longer uses the folder when that is deleted.
  runtime_.reset();
  std::error_code ignored;
  if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
}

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
    // Tested after pred, so the state left by the last frame still counts.
    if (elapsed >= maxSeconds) return false;
    Frame(dt);
    elapsed += dt;
  }
  return true;
}

}  // namespace engine::testing
