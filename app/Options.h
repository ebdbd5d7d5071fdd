#pragma once
// Command-line options of the game executable and its main loop.

#include <string>

namespace engine {
class Runtime;
class ManualClock;
}

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  int frames = -1;  // -1: until quit
  std::string dataDir;
  std::string resources;
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();
// In headless runs the loop advances this clock by 1/60 s a frame instead of sleeping.
void SetSimulatedClock(engine::ManualClock* clock);
// Boots the first scene and runs frames; answers the process exit code.
int Run(engine::Runtime& runtime, const Options& options);

}  // namespace app
