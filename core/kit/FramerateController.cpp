/*
 * Passes vertical-sync and capture-rate requests to the engine, answering the previous value.
 * Start seeds the shared virtual count from the engine, and SetVSyncCount compares against that
 * count before touching the engine.
 */
#include "core/kit/FramerateController.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Korvane {

void FramerateController::Start() { virtualVsyncCount = engine::QualitySettings::vSyncCount(); }

int FramerateController::GetRealVSyncCount() { return engine::QualitySettings::vSyncCount(); }

int FramerateController::SetVSyncCount(int vSyncCount) {
  int previous = virtualVsyncCount;
  // A repeat of the last request ends here, so a count set directly in the engine meanwhile stays.
  if (vSyncCount == previous) return previous;
  virtualVsyncCount = vSyncCount;
  if (engine::QualitySettings::vSyncCount() != vSyncCount) engine::QualitySettings::set_vSyncCount(vSyncCount);
  return previous;
}

int FramerateController::GetCaptureFrameRate() {
  engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
  return runtime ? runtime->application().captureFramerate : 0;
}

int FramerateController::SetCaptureFrameRate(int captureFramerate) {
  engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
  // Without a runtime the rate is dropped, and the 0 answered looks like a real previous rate.
  if (!runtime) {
    engine::Log::Error("FramerateController.SetCaptureFrameRate: no engine runtime");
    return 0;
  }
  int previous = runtime->application().captureFramerate;
  runtime->application().captureFramerate = captureFramerate;
  return previous;
}

}  // namespace Korvane
