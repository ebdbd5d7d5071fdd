// The home screen's upgrade and helper buttons on the shipped master scene: a helper taken
// on the home screen joins the loaded level's run, and an upgrade shows on the button.
#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/ui/Text.h"
#include "play/GamePlayLogic.h"
#include "screens/HelperVehicleBtn.h"
#include "screens/PropertyUpgradeBtn.h"

namespace {

using Korvane::IngameViewStates;
using namespace screenstest;

class HomeButtonsFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.FirstLaunch()); }
  // The home screen again as on the fourth level, with coins to spend.
  void HomeAtFourthLevel(int coins) {
    Korvane::IngameManager::Instance()->CurrentLevel = 3;
    auto* save = Korvane::KorvaneGameCommercializationManager::Instance()->GameDataSerializationMgr.get();
    save->LifetimeDataCollector.SavedNumEarnedCoins = coins;
    Screens()->ChangeState(IngameViewStates::HideAll);
    Screens()->ChangeState(IngameViewStates::Main);
    run.Frame();
  }
  engine::testing::TempFolder folder;
  launchtest::LaunchRun run{folder.Path()};
};

TEST_F(HomeButtonsFlow, HelpersJoinTheRunOnceAndUpgradesShowOnTheirButtons) {
  HomeAtFourthLevel(800);
  auto* tank = dynamic_cast<Korvane::MainViewTankBtn*>(Home()->btnTank.get());
  auto* plane = dynamic_cast<Korvane::MainViewPlaneBtn*>(Home()->btnPlane.get());
  auto* strength = dynamic_cast<Korvane::PropertyUpgradeBtn*>(Home()->btnStrengthUpgrade.get());
  ASSERT_TRUE(tank && plane && strength);
  ASSERT_TRUE(Shown(tank->btnRoot.get()));
  ASSERT_TRUE(Shown(plane->btnRoot.get()));
  Korvane::GamePlayLogic* level = Korvane::GamePlayLogic::Instance();
  ASSERT_NE(level, nullptr);
  const int cars = level->GetRemainPlayerCount();

  TapOn(run, tank->button());
  run.Seconds(0.3);
  EXPECT_EQ(level->GetRemainPlayerCount(), cars + 1) << "the free tank is one more car of this run";
  EXPECT_FALSE(Shown(tank->btnRoot.get()));

  // Back to the home screen of the same level (as after a garage visit): no second tank.
  HomeAtFourthLevel(800);
  EXPECT_FALSE(Shown(tank->btnRoot.get()));
  EXPECT_EQ(level->GetRemainPlayerCount(), cars + 1);

  EXPECT_EQ(strength->txtPropertyLevelCount->text(), "Lv1");
  TapOn(run, strength->btnUpgrade.get());
  run.Seconds(0.8);  // the coin label counts down over half a second
  EXPECT_EQ(strength->txtPropertyLevelCount->text(), "Lv2");
  EXPECT_EQ(Home()->textTopCoinNum->text(), "0") << "the home screen's coin label follows the payment";
}

}  // namespace
