/*
 * Loads the starting scene and then runs frames until a quit, the frame count or a failed boot
 * ends the loop. A frame polls events, moves the simulated clock if there is one, ticks the
 * runtime, checks the boot, takes the screenshot if due, presents and sleeps. Signals are turned
 * into an ordinary quit request, so they leave through the same exit as a quit from the game, and
 * the runtime is told of the quit before the exit code is returned.
 */
#include "app/GameLoop.h"

#include <signal.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/BootWatch.h"
#include "app/QuitSignals.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

namespace app {

namespace {

void QuitOnSignal() {
  const int signal = QuitSignals::Received();
  // A quit already requested ends it here, so the signal is logged once however often this is
  // called.
  if (signal == 0 || engine::Application::IsQuitRequested()) return;
  engine::Log::Info(std::string("giants: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, quitting");
  engine::Application::Quit();
}

}  // namespace

int RunLoop(engine::Runtime& runtime, engine::Platform& platform, const LoopOptions& options) {
  if (!options.scene.empty()) {
    if (!engine::SceneManager::LoadScene(options.scene).IsValid()) {
      engine::Log::Error("giants: scene '" + options.scene + "' did not load (resources at " +
                         engine::Application::resourcesPath() + ")");
      return 1;
    }
  } else if (!engine::SceneManager::LoadFirstScene()) {
    engine::Log::Error("giants: cannot boot: no first scene (resources at " +
                       engine::Application::resourcesPath() + ")");
    return BootWatch::kBootFailedExitCode;
  }
  engine::FramePacer pacer;
  engine::RealClock wallClock;
  int frame = 0;
  int code = 0;
  bool screenshotWritten = false;
  for (;;) {
    QuitOnSignal();
    // Tested before the tick, so a count of 0 runs no frame and a negative one sets no limit.
    if (engine::Application::IsQuitRequested() || (options.frames >= 0 && frame >= options.frames)) break;
    platform.PollEvents();
    // A signal or window close that came in during polling ends the loop before another frame is
    // simulated.
    QuitOnSignal();
    if (engine::Application::IsQuitRequested()) break;
    double interval = platform.FrameInterval();
    if (options.simulatedClock) {
      // The clock must move before the tick that reads it; a platform without an interval gets the
      // default frame rate.
      options.simulatedClock->Advance(interval > 0 ? interval : 1.0 / engine::FramePacer::kDefaultFrameRate);
      // Simulated time outruns the background scene parse; waiting keeps headless runs repeatable.
      engine::SceneManager::WaitForParses();
    }
    runtime.Tick();
    ++frame;
    if (options.bootWatch) {
      if (std::optional<int> failed = options.bootWatch->Check(runtime.clock().Now())) {
        code = *failed;
        // Leaves before the screenshot and the present, but still passes through the quit notice
        // below.
        break;
      }
    }
    // With 60 frames asked for, the picture is taken after the 60th tick; a quit at 59 leaves
    // none, and the exit code becomes 1.
    if (!options.screenshot.empty() && frame == options.frames) {
      screenshotWritten = platform.SaveScreenshot(options.screenshot);
      if (screenshotWritten)
        engine::Log::Info("giants: frame " + std::to_string(frame) + " saved as " + options.screenshot);
    }
    platform.Present();
    if (!options.simulatedClock || options.paceSimulated) {
      if (interval <= 0 && options.simulatedClock) interval = 1.0 / engine::FramePacer::kDefaultFrameRate;
      // Simulated time moves by a fixed step however long the frame took, so pacing it needs the
      // real clock.
      const double now = options.simulatedClock ? wallClock.Now() : runtime.clock().Now();
      double wait = pacer.SleepSeconds(now, interval);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  runtime.SendApplicationQuit();
  engine::Log::Info("giants: ran " + std::to_string(frame) + " frames");
  if (code == 0 && !options.screenshot.empty() && !screenshotWritten) {
    engine::Log::Error("giants: no screenshot written to " + options.screenshot);
    return 1;
  }
  return code;
}

}  // namespace app
