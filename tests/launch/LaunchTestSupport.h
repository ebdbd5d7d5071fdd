#pragma once
// Shared setup of the launch tests: a stepped runtime with its own data folder and
// preferences, the game's resources and the network forced on.

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/Runner.h"

namespace launchtest {

class LaunchTest {
 public:
  LaunchTest() {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::Application::SetPersistentDataPath(data.Path().string());
    engine::Application::ForceInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::PlayerPrefs::SetDirectory(data.Path());
    engine::PlayerPrefs::DeleteAll();
  }
  ~LaunchTest() { engine::Application::ForceInternetReachability(std::nullopt); }

  void NetworkOn(bool on) {
    engine::Application::ForceInternetReachability(
        on ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
           : engine::NetworkReachability::NotReachable);
  }

  engine::testing::TempFolder data;  // before the runner: outlives it
  engine::testing::Runner runner;
};

}  // namespace launchtest
