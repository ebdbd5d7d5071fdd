#pragma once
// No window: events never come, nothing is shown, frames follow the target frame rate.

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
 public:
  bool headless() const override { return true; }
  void PollEvents() override {}
  void Present() override {}
  double FrameInterval() const override;
  bool SaveScreenshot(const std::string& path) override;
};

}  // namespace engine
