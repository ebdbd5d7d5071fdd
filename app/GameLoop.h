#pragma once
// The executable's frame loop: events, one frame, the screenshot, presenting and pacing.

#include <string>

namespace engine {
class ManualClock;
class Platform;
class Runtime;
}  // namespace engine

namespace app {

struct LoopOptions {
  int frames = -1;          // -1: until quit
  std::string screenshot;   // written after the last frame, before it is shown
  // Headless runs advance this clock by one frame interval instead of sleeping.
  engine::ManualClock* simulatedClock = nullptr;
  std::string scene;  // loaded alone instead of the build list's first scene
};

// Runs frames until quit or the frame count; answers the process exit code
// (1 when a screenshot was asked for and could not be written).
int RunLoop(engine::Runtime& runtime, engine::Platform& platform, const LoopOptions& options);

}  // namespace app
