#pragma once
// Test support for the level generator: descriptions written to a temporary folder, generated
// against the game's resources, and the scene built back in a fresh runtime.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneDocument.h"
#include "engine/testing/Runner.h"
#include "tools/giantgen/LevelDescription.h"
#include "tools/giantgen/LevelGenerator.h"

namespace gentest {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("giantgen_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string Write(const std::string& relative, const std::string& text) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Generates in a runtime of its own, as the tool does.
inline giantgen::GeneratedLevel Generate(const std::string& path) {
  engine::testing::Runner runner;
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  return giantgen::LevelGenerator::Generate(giantgen::LevelDescription::Load(path));
}

// The meadow theme's materials, which the game's resources hold.
inline const char* kTheme = R"("theme": {"sky": [0.5, 0.7, 0.9], "fogColor": [0.7, 0.8, 0.9], "ambient": [0.4, 0.4, 0.4],
  "ground": "Materials/Level/Grass", "road": "Materials/Level/Asphalt", "kerb": "Materials/Level/Kerb",
  "pillar": "Materials/Level/Concrete", "ramp": "Materials/Level/Ramp", "nitro": "Materials/Level/Nitro",
  "stunt": "Materials/Level/Stunt", "tnt": "Materials/Level/TNT", "obstacle": "Materials/Level/Obstacle"})";

}  // namespace gentest
