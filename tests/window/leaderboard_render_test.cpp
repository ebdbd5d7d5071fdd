// The leaderboard as drawn after a won level with the rank list on: the rival rows and the
// player's own row over the list, at the start, mid-roll and at the end.
// GIANTS_SAVE_SHOTS=<folder> keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "WindowFixture.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/storage_temp_folder.h"
#include "launch/LaunchFlowSupport.h"
#include "screens/IngameViewManager.h"
#include "screens/LeaderBoardView.h"

namespace {

TEST(LeaderBoardRenderTest, TheRollIsDrawnFromStartToEnd) {
  engine::testing::TempFolder folder;
  launchtest::LaunchRun run(folder.Path());
  std::unique_ptr<engine::SdlPlatform> platform = OpenHiddenWindow(run.runner.runtime());
  if (!platform) return NoWindow();
  ASSERT_TRUE(run.FirstLaunch());
  auto* services = Korvane::KorvaneGameCommercializationManager::Instance();
  services->GameConfigMgr->SetEnableRankList(true);
  auto* ingame = Korvane::IngameManager::Instance();
  ingame->PlayingGame();
  run.Frame();
  ingame->CompletedLevel();
  auto* screens = Korvane::ViewManager::Instance()->IngameViewManager();
  ASSERT_TRUE(run.Until([&] { return screens->CurrentState() == Korvane::IngameViewStates::LeaderBoard; }, 10));
  auto* board = dynamic_cast<Korvane::LeaderBoardView*>(screens->leaderBoardView.get());
  ASSERT_NE(board, nullptr);
  auto shoot = [&](const char* name) {
    run.Frame();
    std::vector<std::uint8_t> picture = platform->backend().ReadScreen();
    if (const char* shots = std::getenv("GIANTS_SAVE_SHOTS"))
      engine::PngFile::Save(std::string(shots) + "/" + name + ".png", picture, 540, 960);
    return picture;
  };
  const auto start = shoot("leaderboard_start");
  // The own row's orange and the rival rows' cream.
  EXPECT_GT(CountNear(start, engine::Color(1.0f, 0.75f, 0.27f), 40), 400 * 40) << "the own row";
  EXPECT_GT(CountNear(start, engine::Color(0.96f, 0.94f, 0.9f), 8), 400 * 100) << "rival rows";
  run.Seconds(2.0);
  shoot("leaderboard_roll");
  ASSERT_TRUE(run.Until([&] { return board->isRollFinished(); }, 6));
  run.Seconds(0.3);
  shoot("leaderboard_end");
}

}  // namespace
