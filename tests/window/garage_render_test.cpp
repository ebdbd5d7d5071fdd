// The garage as drawn: the room with its items' looks, the pads' rings and the joystick, and
// an item built after the walker paid for it. GIANTS_SAVE_SHOTS=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "WindowFixture.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/storage_temp_folder.h"
#include "launch/LaunchFlowSupport.h"
#include "screens/GarageGameManager.h"
#include "screens/GarageItem.h"
#include "screens/IngameViewManager.h"

namespace {

TEST(GarageRenderTest, TheGarageIsDrawnAndABuiltItemShowsItsModel) {
  engine::testing::TempFolder folder;
  // Declared before the platform, so the window is destroyed first and the runtime it was opened
  // on is still alive.
  launchtest::LaunchRun run(folder.Path());
  std::unique_ptr<engine::SdlPlatform> platform = OpenHiddenWindow(run.runner.runtime());
  if (!platform) return NoWindow();
  ASSERT_TRUE(run.FirstLaunch());
  auto* services = Korvane::KorvaneGameCommercializationManager::Instance();
  // Enough for the payment of 500 below.
  services->GameDataSerializationMgr->SetNumEarnedCoins(600);
  auto* ingame = Korvane::IngameManager::Instance();
  ingame->PlayingGarage();
  auto shoot = [&](const char* name) {
    run.Frame();
    std::vector<std::uint8_t> picture = platform->backend().ReadScreen();
    // The size passed to Save has to match the picture read back, 540 x 960. Names are fixed, so a
    // later run into the same folder writes to the same files.
    if (const char* shots = std::getenv("GIANTS_SAVE_SHOTS"))
      engine::PngFile::Save(std::string(shots) + "/" + name + ".png", picture, 540, 960);
    return picture;
  };
  // Gives the garage some frames to settle before the first picture.
  run.Seconds(0.2);
  const auto open = shoot("garage_open");
  EXPECT_GT(CountNear(open, engine::Color(1.0f, 0.82f, 0.15f), 30), 200) << "a coin ring";
  EXPECT_GT(CountNear(open, engine::Color(0.3f, 0.85f, 0.4f), 30), 200) << "advert rings";
  EXPECT_GT(CountNear(open, engine::Color(0.95f, 0.6f, 0.1f), 40), 500) << "scaffolds";

  // The first coin item, paid in full.
  Korvane::GarageGameManager* garage = ingame->GarageGameMgr.get();
  Korvane::GarageItem* legs = nullptr;
  // legs stays null when no item has this ID, which the assertion catches before the pointer is
  // used.
  for (auto& item : garage->GarageItems)
    if (item->ID == 2) legs = item.get();
  ASSERT_NE(legs, nullptr);
  // Pays directly instead of steering the walker onto the pad.
  legs->EnterCoinPay(500);
  // The item needs time to reach Finished, and the state is asserted first so that a failed colour
  // count points at the drawing.
  run.Seconds(1.5);
  ASSERT_EQ(legs->garageItemData.state, Korvane::GarageItemState::Finished);
  const auto built = shoot("garage_built");
  // The wide tolerance of 60 per channel leaves room for shading on the stone.
  EXPECT_GT(CountNear(built, engine::Color(0.72f, 0.7f, 0.66f), 60), 300) << "the stone model";
}

}  // namespace
