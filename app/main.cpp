// The game executable: picks the backend (window or headless) and runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AutoPlayer.h"
#include "app/BootWatch.h"
#include "app/DataFolder.h"
#include "app/GameLoop.h"
#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/system/UrlOpener.h"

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
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  // Started from any folder, the game finds the resources beside its executable (or above it,
  // in the build tree); --resources and GIANTS_RESOURCES still choose another.
  if (!options.resources.empty()) {
    engine::Application::SetResourcesPath(options.resources);
  } else if (const char* env = std::getenv("GIANTS_RESOURCES"); !env || !*env) {
    std::string found = engine::Application::FindResourcesNear(engine::Application::ExecutableDirectory());
    if (!found.empty()) engine::Application::SetResourcesPath(found);
  }
  const std::string dataFolder = engine::Application::persistentDataPath();
  if (std::string why; !app::PrepareDataFolder(dataFolder, why)) {
    std::fprintf(stderr, "giants: cannot write the data folder %s: %s\n", dataFolder.c_str(), why.c_str());
    return 1;
  }
  engine::Log::Info("giants: data folder " + dataFolder);
  engine::Log::Info("giants: resources " + engine::Application::resourcesPath());
  engine::PlayerPrefs::SetDirectory(dataFolder);
  app::QuitSignals::Install();

  // Declared after the runtime, so the window (and its GL context) goes first.
  std::unique_ptr<engine::Platform> platform;
  if (!options.headless) {
    auto window = engine::SdlPlatform::Open(runtime);
    if (!window && !options.screenshot.empty()) return 1;
    // Without a display SDL draws off screen: fine for a screenshot, pointless to play.
    if (window && !window->onScreen() && options.screenshot.empty()) window.reset();
    if (window) {
      platform = std::move(window);
      runtime.Service<engine::AudioSystem>().SetBackend(std::make_unique<engine::SdlAudioBackend>());
    } else {
      engine::Log::Warning("giants: no display to open a window on, running headless");
    }
  }
  if (!platform) platform = std::make_unique<engine::HeadlessPlatform>();

  if (options.headless) {
    // Nobody watches a headless run: links are logged, no browser starts.
    engine::Application::UseUrlOpener(std::make_shared<engine::RecordingUrlOpener>());
  }
  app::AutoPlayOutcome autoplay;
  if (options.autoplay > 0) {
    engine::GameObject* player = engine::GameObject::Create("AutoPlayer");
    app::AutoPlaySettings settings;
    settings.levels = options.autoplay;
    settings.startLevel = options.startLevel;
    player->AddComponent<app::AutoPlayer>()->Configure(settings, &autoplay);
    engine::DontDestroyOnLoad(player);
  } else if (options.headless && options.scene.empty()) {
    // No one is there to answer the launch's dialogs; the driver taps them.
    engine::GameObject* driver = engine::GameObject::Create("HeadlessDriver");
    driver->AddComponent<app::HeadlessDriver>();
    engine::DontDestroyOnLoad(driver);
  }

  app::BootWatch bootWatch;
  app::LoopOptions loop;
  loop.frames = options.frames;
  loop.screenshot = options.screenshot;
  loop.scene = options.scene;
  // A scene loaded alone has no boot to watch.
  if (options.scene.empty()) loop.bootWatch = &bootWatch;
  if (options.headless) {
    loop.simulatedClock = &simulatedClock;
    // The scripted player runs as fast as it can; no one watches it in real time.
    loop.paceSimulated = options.frames < 0 && options.autoplay == 0;
  }
  int code = app::RunLoop(runtime, *platform, loop);
  if (code == 0 && options.autoplay > 0) {
    if (!autoplay.finished) {
      std::fprintf(stderr, "giants: the scripted player stopped after %d of %d levels\n", autoplay.levelsWon,
                   options.autoplay);
      code = 1;
    } else {
      code = autoplay.exitCode;
    }
  }
  engine::PlayerPrefs::Save();
  return code;
}
