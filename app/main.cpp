// The game executable: picks the backend, boots the first scene of the build list and runs.

#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "giants: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  engine::Log::SetEcho(true);
  // Headless runs step a simulated 60 Hz clock: fast and the same on every machine.
  engine::RealClock realClock;
  engine::ManualClock simulatedClock;
  engine::Clock& clock = options.headless ? static_cast<engine::Clock&>(simulatedClock) : realClock;
  engine::Runtime runtime(clock);
  if (options.headless) app::SetSimulatedClock(&simulatedClock);
  if (!options.headless)
    runtime.Service<engine::AudioSystem>().SetBackend(std::make_unique<engine::SdlAudioBackend>());
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (!options.resources.empty()) engine::Application::SetResourcesPath(options.resources);
  engine::Log::Info("giants: data folder " + engine::Application::persistentDataPath());
  engine::PlayerPrefs::SetDirectory(engine::Application::persistentDataPath());
  int code = app::Run(runtime, options);
  engine::PlayerPrefs::Save();
  return code;
}
