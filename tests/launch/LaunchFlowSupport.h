#pragma once
// One run of the game from its boot scene on the game's own resources, on a data folder that
// outlives it, so a second run sees what the first one kept. Frames wait for the background
// scene parses, as the headless executable does.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/flow/LoadingViewController.h"
#include "core/flow/ViewManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Runner.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/IngameManager.h"
#include "sdk/UILaunchAgreement.h"

namespace launchtest {

class LaunchRun {
 public:
  explicit LaunchRun(const std::filesystem::path& folder, bool network = true) {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::Application::SetPersistentDataPath(folder.string());
    engine::PlayerPrefs::SetDirectory(folder);
    NetworkOn(network);
  }
  ~LaunchRun() { engine::PlayerPrefs::Save(); }

  void NetworkOn(bool on) {
    engine::Application::ForceInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : engine::NetworkReachability::NotReachable);
  }

  void Frame() {
    engine::SceneManager::WaitForParses();
    runner.Frame(frameSeconds);
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / frameSeconds); ++i) Frame();
  }
  bool Until(const std::function<bool()>& pred, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / frameSeconds); ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }

  // Boots and runs until the garage has loaded and the first level change has entered the
  // loading screen.
  bool Boot() {
    if (!engine::SceneManager::LoadFirstScene()) return false;
    return Until([] {
      Korvane::ViewManager* root = Korvane::ViewManager::Instance();
      return root && root->IsChangingScene() && engine::SceneManager::GetSceneByName("Garage").isLoaded();
    }, 10);
  }

  Korvane::LoadingViewController* Loading() const {
    Korvane::ViewManager* root = Korvane::ViewManager::Instance();
    return root ? root->LoadingViewController() : nullptr;
  }
  bool Up() const { return Loading() && Loading()->gameObject().activeInHierarchy(); }
  static bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
  bool ConsentShown() const { return Loading() && Shown(&Loading()->launchAgreement->gameObject()); }
  bool PlayShown() const { return Loading() && Shown(&Loading()->btnPlay->gameObject()); }
  bool BarShown() const { return Loading() && Shown(Loading()->loadingSliderGroup.get()); }
  bool AtHome() const {
    auto* ingame = Korvane::IngameManager::Instance();
    return ingame && ingame->IngameState() == Korvane::GameState::PrepareToPlayCrush;
  }
  // The first level of the shipped table, which a fresh install loads.
  static constexpr const char* kFirstLevel = "Level_Kong";
  bool LevelLoaded() const { return engine::SceneManager::GetSceneByName(kFirstLevel).isLoaded(); }

  void Tap(engine::Button* button) {
    input.TapOn(*button->gameObject().GetComponent<engine::RectTransform>());
  }
  void TapAgree() { Tap(Loading()->launchAgreement->btnOK.get()); }
  void TapRefuse() { Tap(Loading()->launchAgreement->btnClose.get()); }
  void TapPlay() { Tap(Loading()->btnPlay.get()); }
  void TapRetry() { Tap(Loading()->btnRetry.get()); }
  bool RetryShown() const { return Loading() && Shown(&Loading()->btnRetry->gameObject()); }

  // A whole first launch: agree, Play, and on until the loading screen is gone.
  bool FirstLaunch() {
    if (!Boot() || !ConsentShown()) return false;
    TapAgree();
    TapPlay();
    return Until([this] { return AtHome() && !Up(); }, 30);
  }

  // Real time per frame; longer frames make a level road span several passes of the
  // loading screen's poll.
  double frameSeconds = 1.0 / 60.0;
  engine::testing::Runner runner;
  engine::testing::ScriptedInput input{runner};
};

inline long Index(const std::vector<std::string>& lines, const std::string& fragment) {
  auto it = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
}

}  // namespace launchtest
