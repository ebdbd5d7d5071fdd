/*
 * Answers questions about the running application from one ApplicationState, reached through A().
 * Values set or forced by the program come first; otherwise the answer is derived from the
 * environment variables, the file system or the network interfaces. Some derived answers are
 * stored and others are worked out on each call, so a change in the environment shows in some
 * getters and not in others.
 */
#include "engine/core/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The state is looked up on each call. With no current runtime, calls share one fallback that
// lasts as long as the process, so the same getter can answer differently once a runtime is
// current.
ApplicationState& A() {
  static ApplicationState fallback;
  Runtime* r = Runtime::CurrentOrNull();
  return r ? r->application() : fallback;
}

// True when an interface other than loopback is up and running with an IPv4 or IPv6 address. That
// shows a local link, not that a remote host answers. A failed query counts as no link.
bool AnyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface without an address.
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
      up = true;
      // Leaves the loop, not the function, so the list is still freed.
      break;
    }
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

void Application::Quit() { A().quitRequested = true; }


bool Application::IsQuitRequested() { return A().quitRequested; }
bool Application::isPlaying() { return A().isPlaying; }
bool Application::isFocused() { return A().isFocused; }

std::string Application::DefaultDataPath() {
  namespace fs = std::filesystem;
  // An empty variable counts as unset, here and for HOME below.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "giants").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "giants").string();
  return (fs::temp_directory_path() / "giants").string();
}

std::string Application::persistentDataPath() {
  // Worked out once and stored, so later changes to the environment don't move the folder.
  if (A().persistentDataPath.empty()) A().persistentDataPath = DefaultDataPath();
  return A().persistentDataPath;
}

void Application::SetPersistentDataPath(std::string path) { A().persistentDataPath = std::move(path); }

std::string Application::resourcesPath() {
  if (A().resourcesPath.empty()) {
    // Not stored, unlike the data path: the environment is read on each call until a non-empty
    // path is set.
    if (const char* env = std::getenv("GIANTS_RESOURCES"); env && *env) return env;
    return "resources";
  }
  return A().resourcesPath;
}

void Application::SetResourcesPath(std::string path) { A().resourcesPath = std::move(path); }

std::string Application::ExecutableDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string Application::FindResourcesNear(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return {};
  fs::path dir(folder);
  // For /a/b/c this tries /a/b/c/resources, /a/b/resources and /a/resources, and stops early at
  // the root.
  for (int up = 0; up <= 2; ++up) {
    const fs::path candidate = dir / "resources";
    std::error_code ec;
    // With an error_code, a missing or unreadable candidate answers false instead of throwing.
    if (fs::is_regular_file(candidate / "Scenes" / "build.json", ec)) return candidate.string();
    if (!dir.has_parent_path() || dir.parent_path() == dir) break;
    dir = dir.parent_path();
  }
  return {};
}

NetworkReachability Application::internetReachability() {
  if (A().reachabilityOverride) return *A().reachabilityOverride;
  return AnyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                          : NetworkReachability::NotReachable;
}

void Application::ForceInternetReachability(std::optional<NetworkReachability> value) {
  A().reachabilityOverride = value;
}

// Cuts the locale at the first _, . or @ and lowercases what is left. pt_BR.UTF-8 gives pt, so
// Portuguese; C.UTF-8 gives c, so English; sv_SE gives sv, which the table lacks, so Unknown.
std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> table[] = {
      {"en", "English"},   {"de", "German"},     {"es", "Spanish"},  {"fr", "French"},
      {"id", "Indonesian"}, {"ja", "Japanese"},  {"ko", "Korean"},   {"pt", "Portuguese"},
      {"ru", "Russian"},   {"th", "Thai"},       {"vi", "Vietnamese"}, {"zh", "Chinese"},
      {"it", "Italian"},   {"ar", "Arabic"},     {"tr", "Turkish"},  {"nl", "Dutch"},
      {"pl", "Polish"},
  };
  for (auto& [c, name] : table)
    if (code == c) return name;
  return code.empty() || code == "c" || code == "posix" ? "English" : "Unknown";
}

std::string Application::systemLanguage() {
  if (!A().languageOverride.empty()) return A().languageOverride;
  // The POSIX order of precedence. The first non-empty variable decides, even when its language
  // comes out as Unknown.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
  return "English";
}

void Application::ForceSystemLanguage(std::string language) { A().languageOverride = std::move(language); }

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { A().targetFrameRate = fps; }

int QualitySettings::vSyncCount() { return A().vSyncCount; }
// 7 is stored as 4 and -1 as 0.
void QualitySettings::set_vSyncCount(int count) { A().vSyncCount = std::clamp(count, 0, 4); }
int QualitySettings::maxQueuedFrames() { return A().maxQueuedFrames; }
void QualitySettings::set_maxQueuedFrames(int frames) { A().maxQueuedFrames = frames; }

}  // namespace engine
