#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/FramePacer.h"

namespace engine {

double HeadlessPlatform::FrameInterval() const {
  // No display to sync with: vertical sync does not apply.
  return FramePacer::FrameInterval(Application::targetFrameRate(), 0, false, 0);
}

bool HeadlessPlatform::SaveScreenshot(const std::string& path) {
  Log::Error("HeadlessPlatform: no picture to save as " + path + " (headless runs draw nothing)");
  return false;
}

}  // namespace engine
