#include "app/Options.h"

#include <charconv>
#include <chrono>
#include <string_view>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace app {
namespace {
engine::ManualClock* simulated = nullptr;
}

void SetSimulatedClock(engine::ManualClock* clock) { simulated = clock; }

const char* Usage() {
  return "usage: giants [--headless] [--frames N] [--data-dir DIR] [--resources DIR]\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out.frames);
      if (ec != std::errc() || p != text.data() + text.size() || out.frames < 0) {
        error = "--frames needs a non-negative number";
        return false;
      }
    } else if (arg == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (arg == "--resources") {
      if (!value(out.resources)) return false;
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  return true;
}

int Run(engine::Runtime& runtime, const Options& options) {
  using clock = std::chrono::steady_clock;
  if (!engine::SceneManager::LoadFirstScene()) {
    engine::Log::Error("giants: no first scene to boot (resources at " +
                       engine::Application::resourcesPath() + ")");
    return 1;
  }
  int frame = 0;
  while (!engine::Application::IsQuitRequested() && (options.frames < 0 || frame < options.frames)) {
    auto start = clock::now();
    int fps = engine::Application::targetFrameRate();
    double frameSeconds = 1.0 / (fps > 0 ? fps : 60);
    if (simulated) simulated->Advance(frameSeconds);
    runtime.Tick();
    ++frame;
    if (!simulated) std::this_thread::sleep_until(start + std::chrono::duration<double>(frameSeconds));
  }
  runtime.SendApplicationQuit();
  engine::Log::Info("giants: ran " + std::to_string(frame) + " frames");
  return 0;
}

}  // namespace app
