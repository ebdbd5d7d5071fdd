#pragma once
// Test support: a throw-away resources folder for scene, template and text files.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/testing/Runner.h"

namespace scenetest {

class TempResources {
 public:
  TempResources() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("giants_resources_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempResources() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

  void Write(const std::string& relative, const std::string& text) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

 private:
  std::filesystem::path root_;
};

// A fresh runtime whose resources folder is a temporary one.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() { engine::Application::SetResourcesPath(res.root().string()); }

  engine::testing::Runner runner;
  TempResources res;
};

}  // namespace scenetest
