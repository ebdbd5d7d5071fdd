#pragma once
// Shared setup of the game-data tests: a stepped runtime with its own resources and data
// folders, table files written into the resources, and direct looks at the save files.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/Runner.h"

namespace datatest {

inline std::string RealResources() { return GIANTS_RESOURCES_DIR; }

class DataTest {
 public:
  // Resources default to a folder of the test's own; UseRealResources switches to the game's.
  DataTest() {
    engine::Application::SetResourcesPath(resources.Path().string());
    engine::Application::SetPersistentDataPath(data.Path().string());
  }

  void UseRealResources() { engine::Application::SetResourcesPath(RealResources()); }

  void WriteResource(const std::string& relative, const std::string& text) const {
    const auto path = resources.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  bool SaveExists(const std::string& name) const { return std::filesystem::exists(data.Path() / name); }
  std::string SaveText(const std::string& name) const { return data.ReadText(name); }
  nlohmann::json SaveJson(const std::string& name) const { return nlohmann::json::parse(data.ReadText(name)); }
  // The stored value of a key, as the serializer wrote it.
  nlohmann::json Stored(const std::string& file, const std::string& key) const {
    return SaveJson(file).at(key).at("value");
  }

  engine::testing::Runner runner;
  engine::testing::TempFolder resources;
  engine::testing::TempFolder data;
};

inline const char* kSaveFiles[] = {"SECRET_UI_V1.es3", "SECRET_Settings.es3", "SECRET_Vehicles.es3",
                                   "SECRET_GarageItems.es3", "SECRET_AssembleItems.es3"};

}  // namespace datatest
