#pragma once
// A runtime with a hidden GL window, for tests that draw. Skips without a display unless
// GIANTS_REQUIRE_DISPLAY is set (the Xvfb run), where no window is a failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/testing/Runner.h"

// A hidden GL window on the runtime, or null without a display.
inline std::unique_ptr<engine::SdlPlatform> OpenHiddenWindow(engine::Runtime& runtime) {
  engine::WindowConfig config;
  config.hidden = true;
  return engine::SdlPlatform::Open(runtime, config);
}

// What a test does when no window opened: `if (!platform) return NoWindow();`.
inline void NoWindow() {
  if (std::getenv("GIANTS_REQUIRE_DISPLAY")) FAIL() << "no GL window under the virtual display";
  GTEST_SKIP() << "no display with OpenGL 3.3; the Xvfb run covers this test";
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_ = OpenHiddenWindow(runner_.runtime());
    if (!platform_) NoWindow();
  }
  // The window and its GL buffers go before the runtime.
  void TearDown() override { platform_.reset(); }

  engine::GlRenderBackend& backend() { return platform_->backend(); }
  // One frame, then the picture it drew.
  std::vector<std::uint8_t> Shoot() {
    runner_.Frame();
    return backend().ReadScreen();
  }

  engine::testing::Runner runner_;
  std::unique_ptr<engine::SdlPlatform> platform_;
};

// A fresh folder per test program: the Xvfb run and the discovered tests run side by side.
inline std::filesystem::path TestTempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("giants_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Pixels within `tolerance` (per 8-bit channel) of a colour.
inline int CountNear(const std::vector<std::uint8_t>& rgba, engine::Color color, int tolerance = 3) {
  engine::Color32 c = engine::Color32::FromColor(color);
  int n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (std::abs(rgba[i] - c.r) <= tolerance && std::abs(rgba[i + 1] - c.g) <= tolerance &&
        std::abs(rgba[i + 2] - c.b) <= tolerance)
      ++n;
  return n;
}

// Pixels where one channel clearly dominates: red (0), green (1) or blue (2).
inline int CountDominant(const std::vector<std::uint8_t>& rgba, int channel) {
  int n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    int v = rgba[i + static_cast<size_t>(channel)];
    int o1 = rgba[i + static_cast<size_t>((channel + 1) % 3)];
    int o2 = rgba[i + static_cast<size_t>((channel + 2) % 3)];
    if (v > 60 && v > o1 * 2 && v > o2 * 2) ++n;
  }
  return n;
}
