#include "app/GameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

namespace app {

int RunLoop(engine::Runtime& runtime, engine::Platform& platform, const LoopOptions& options) {
  if (!options.scene.empty()) {
    if (!engine::SceneManager::LoadScene(options.scene).IsValid()) {
      engine::Log::Error("giants: scene '" + options.scene + "' did not load (resources at " +
                         engine::Application::resourcesPath() + ")");
      return 1;
    }
  } else if (!engine::SceneManager::LoadFirstScene()) {
    engine::Log::Error("giants: no first scene to boot (resources at " +
                       engine::Application::resourcesPath() + ")");
    return 1;
  }
  engine::FramePacer pacer;
  int frame = 0;
  bool screenshotWritten = false;
  while (!engine::Application::IsQuitRequested() && (options.frames < 0 || frame < options.frames)) {
    platform.PollEvents();
    if (engine::Application::IsQuitRequested()) break;
    double interval = platform.FrameInterval();
    if (options.simulatedClock) {
      options.simulatedClock->Advance(interval > 0 ? interval : 1.0 / engine::FramePacer::kDefaultFrameRate);
      // Simulated time outruns the background scene parse; waiting keeps headless runs repeatable.
      engine::SceneManager::WaitForParses();
    }
    runtime.Tick();
    ++frame;
    if (!options.screenshot.empty() && frame == options.frames) {
      screenshotWritten = platform.SaveScreenshot(options.screenshot);
      if (screenshotWritten)
        engine::Log::Info("giants: frame " + std::to_string(frame) + " saved as " + options.screenshot);
    }
    platform.Present();
    if (!options.simulatedClock) {
      double wait = pacer.SleepSeconds(runtime.clock().Now(), interval);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  runtime.SendApplicationQuit();
  engine::Log::Info("giants: ran " + std::to_string(frame) + " frames");
  if (!options.screenshot.empty() && !screenshotWritten) {
    engine::Log::Error("giants: no screenshot written to " + options.screenshot);
    return 1;
  }
  return 0;
}

}  // namespace app
