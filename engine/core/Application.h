#pragma once
// The running application: quit request, data folder, network reachability, language,
// and the frame settings (target frame rate, vertical sync, queued frames).

#include <memory>
#include <optional>
#include <string>

namespace engine {

class UrlOpener;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

struct ApplicationState {
  bool quitRequested = false;
  bool isPlaying = true;
  bool isFocused = true;
  std::string persistentDataPath;
  std::string resourcesPath;
  std::optional<NetworkReachability> reachabilityOverride;
  std::string languageOverride;
  int targetFrameRate = -1;
  int vSyncCount = 0;
  int maxQueuedFrames = 2;
  int captureFramerate = 0;
};

class Application {
 public:
  static void Quit();
  static bool IsQuitRequested();
  static bool isPlaying();
  static bool isFocused();
  static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }

  // The player's data folder: --data-dir, else $XDG_DATA_HOME/giants, else ~/.local/share/giants.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string DefaultDataPath();
  // Root of the read-only resources folder.
  static std::string resourcesPath();
  static void SetResourcesPath(std::string path);
  // The folder of the running executable; empty when the system does not say.
  static std::string ExecutableDirectory();
  // The first "resources" folder holding a scene build list in `folder` or up to two levels
  // above it (an installed game, or the build tree under the sources); empty when none.
  static std::string FindResourcesNear(const std::string& folder);

  // Read from the machine's network interfaces unless a test forces it.
  static NetworkReachability internetReachability();
  static void ForceInternetReachability(std::optional<NetworkReachability> value);

  // The device language name ("English", "Chinese", ...) from the locale.
  static std::string systemLanguage();
  static void ForceSystemLanguage(std::string language);
  static std::string LanguageFromLocale(const std::string& locale);

  // The application as the store knows it.
  static std::string identifier() { return "com.game.vantix.skelda"; }
  static std::string productName() { return "Giants"; }
  static std::string version() { return "1.0.0"; }

  // Hands an http, https or mailto link to the system (logged); other links are refused.
  // (Built with the openers in engine/system.)
  static bool OpenURL(const std::string& url);
  // Who opens links for this runtime (the desktop's xdg-open by default); null puts it back.
  static void UseUrlOpener(std::shared_ptr<UrlOpener> opener);

  static int targetFrameRate();
  static void set_targetFrameRate(int fps);
};

class QualitySettings {
 public:
  static int vSyncCount();
  static void set_vSyncCount(int count);
  static int maxQueuedFrames();
  static void set_maxQueuedFrames(int frames);
};

}  // namespace engine
