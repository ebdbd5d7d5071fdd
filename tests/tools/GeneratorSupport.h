#pragma once
// Test support for the level generator: descriptions written to a temporary folder, generated
// against the game's resources, and the scene built back in a fresh runtime.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneDocument.h"
#include "engine/scene_support.h"
#include "engine/testing/Runner.h"
#include "tools/giantgen/LevelDescription.h"
#include "tools/giantgen/LevelGenerator.h"

namespace gentest {

// A throw-away folder for descriptions and models.
class TempFolder {
 public:
  // The file's full path.
  std::string Write(const std::string& relative, const std::string& text) const {
    files_.Write(relative, text);
    return (files_.root() / relative).string();
  }

 private:
  scenetest::TempResources files_;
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
