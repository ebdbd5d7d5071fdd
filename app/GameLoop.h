#pragma once
// The executable's frame loop: events, one frame, the screenshot, presenting and pacing.

#include <string>

namespace engine {
class ManualClock;
class Platform;
class Runtime;
}  // namespace engine

namespace app {

class BootWatch;

struct LoopOptions {
  int frames = -1;          // -1: until quit
  std::string screenshot;   // written after the last frame, before it is shown
  // Headless runs advance this clock by one frame interval instead of reading the machine's.
  engine::ManualClock* simulatedClock = nullptr;
  // A simulated run without a frame count still keeps to real time, so it does not spin.
  bool paceSimulated = false;
  BootWatch* bootWatch = nullptr;  // ends the run when the boot cannot succeed
  std::string scene;  // loaded alone instead of the build list's first scene (no boot to watch)
};

// Runs frames until quit (the game's, a window close, SIGINT or SIGTERM) or the frame count;
// answers the process exit code: 1 when the boot failed or a screenshot asked for could not
// be written.
int RunLoop(engine::Runtime& runtime, engine::Platform& platform, const LoopOptions& options);

}  // namespace app
