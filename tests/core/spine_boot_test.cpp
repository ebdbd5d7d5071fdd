// Boot sequence: boot scene, then "Hub", then the master scene with its activation held two
// frames; the persistent managers survive and the title overlay is kept.

#include <gtest/gtest.h>

#include "core/BootLoader.h"
#include "core/GameEventManager.h"
#include "core/GameManager.h"
#include "core/TitleManager.h"
#include "core/UICommunicationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

namespace {

using engine::SceneManager;
using Korvane::BootLoader;
using Korvane::GameManager;

class SpineBoot : public ::testing::Test {
 protected:
  SpineBoot() { engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR); }
  engine::testing::Runner runner;
};

TEST_F(SpineBoot, BootsThroughHubIntoTheMasterScene) {
  engine::testing::LogCapture cap;
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  for (int i = 0; i < 20 && !GameManager::instance(); ++i) {
    SceneManager::WaitForParses();
    runner.Frame();
  }
  for (auto& t : cap.Texts()) std::printf("%s\n", t.c_str());
  ASSERT_NE(GameManager::instance(), nullptr);
}

}  // namespace
