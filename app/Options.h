#pragma once
// Command-line options of the game executable.

#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  int frames = -1;  // -1: until quit
  std::string dataDir;
  std::string resources;
  std::string screenshot;  // PNG of the last frame (--frames N), then exit; window runs only
  std::string scene;       // a scene to load alone instead of booting (a level, to look at it)
  int autoplay = 0;        // levels the scripted player wins before quitting; 0: no scripted player
  int startLevel = 0;      // 1-based level the scripted player starts at; 0: the saved one
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();

}  // namespace app
