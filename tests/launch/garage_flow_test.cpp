// The garage and the leaderboard in the running game: the home screen's garage button opens
// the garage, whose joystick walks the walker; its back button returns home; a won level with
// the rank list on shows the leaderboard, whose tap moves on.

#include <gtest/gtest.h>

#include "LaunchFlowSupport.h"
#include "android/AdvertPanel.h"
#include "engine/java/JavaThreads.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/joystick/VirtualJoystick.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/LogCapture.h"
#include "screens/GarageGameManager.h"
#include "screens/GarageItem.h"
#include "screens/GarageView.h"
#include "screens/IngameViewManager.h"
#include "screens/LeaderBoardView.h"
#include "screens/MainView.h"
#include "screens/SimpleCharacterController.h"

namespace {

using Korvane::IngameViewStates;

// Looked up at each call and not kept, so callers get the screens of the current ViewManager.
Korvane::IngameViewManager* Screens() { return Korvane::ViewManager::Instance()->IngameViewManager(); }

TEST(GarageFlowTest, TheHomeGarageButtonOpensTheGarageWhereTheJoystickWalks) {
  engine::testing::TempFolder folder;
  launchtest::LaunchRun run(folder.Path());
  ASSERT_TRUE(run.FirstLaunch());
  auto* services = Korvane::KorvaneGameCommercializationManager::Instance();
  // These three values are set after the launch has already shown the home screen, so they have to
  // be in place before it is shown again below.
  services->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelIndex = 2;
  services->GameConfigMgr->SetEnableGarageTest(true);
  services->GameDataSerializationMgr->SetNumEarnedCoins(5000);
  auto* ingame = Korvane::IngameManager::Instance();
  // Hides the home screen and enters the prepare state again, so that it comes up with the values
  // above; the garage button must be active before it can be tapped.
  Screens()->ChangeState(IngameViewStates::HideAll);
  ingame->Prepare2PlayCrush();
  run.Frame();
  Korvane::MainView* home = Screens()->mainView.get();
  ASSERT_TRUE(home && home->btnEnterGarage && home->btnEnterGarage->gameObject().activeInHierarchy());
  // Starts after the setup, so the error check at the end covers only the way into the garage and
  // back.
  engine::testing::LogCapture log;
  run.Tap(home->btnEnterGarage.get());
  run.Frame();
  ASSERT_EQ(Screens()->CurrentState(), IngameViewStates::Garage);
  // The screens hold the view as a more general type; the cast gives null if another class sits
  // there, and the next line catches that.
  auto* view = dynamic_cast<Korvane::GarageView*>(Screens()->garageView.get());
  ASSERT_TRUE(view && view->gameObject().activeInHierarchy());
  Korvane::GarageGameManager* garage = ingame->GarageGameMgr.get();
  ASSERT_TRUE(garage && garage->Root->activeInHierarchy());

  auto* walker = engine::GameObject::Find("Walker");
  ASSERT_NE(walker, nullptr);
  // Copied before the stick is touched, as the point to measure the walk from.
  const engine::Vector3 start = walker->transform().position();
  auto* stick = view->GetJoyStick();
  ASSERT_NE(stick, nullptr);
  auto* area = stick->gameObject().GetComponent<engine::RectTransform>();
  const engine::Vector2 centre = area->worldRect().center();
  // The finger stays down until Release(), so the stick keeps its direction during the wait.
  // Dragging 200 up from the centre leaves x unchanged, and up on the screen becomes +z in the
  // world.
  const int finger = run.input.Press(centre);
  run.input.DragTo(finger, centre + engine::Vector2{0, 200});
  // About 90 frames at 1/60 s; the walker must cover more than 1.5 units in them, so more than one
  // unit per second on average.
  run.Seconds(1.5);
  EXPECT_GT(walker->transform().position().z, start.z + 1.5f) << "up the screen walks away from the camera";
  run.input.Release(finger);

  run.Tap(view->btnBack2MainView.get());
  // activeSelf looks at the button alone, so a hidden parent could not satisfy this check.
  EXPECT_FALSE(view->btnBack2MainView->gameObject().activeSelf()) << "hidden at the press";
  // The exit interstitial may show: the player closes it once it may be closed.
  ASSERT_TRUE(run.Until([] {
    // Lets work on the Java threads finish first, so that a panel they bring up can be found in
    // this same pass.
    engine::JavaThreads::Current().WaitIdle();
    // Looked up again on each pass, since the panel may not exist yet, may not be closable yet, or
    // may already be gone.
    if (engine::GameObject* o = engine::GameObject::Find(android::AdvertPanel::kObjectName))
      if (auto* panel = o->GetComponent<android::AdvertPanel>(); panel && panel->closable()) panel->Close();
    return Screens()->CurrentState() != IngameViewStates::Garage;
  }, 30));
  EXPECT_EQ(ingame->IngameState(), Korvane::GameState::PrepareToPlayCrush);
  // Leaving must switch the garage's own object off as well as return the game to the home state.
  EXPECT_FALSE(garage->gameObject().activeSelf());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST(GarageFlowTest, AWinWithTheRankListOnShowsTheLeaderboardAndItsTapMovesOn) {
  engine::testing::TempFolder folder;
  launchtest::LaunchRun run(folder.Path());
  ASSERT_TRUE(run.FirstLaunch());
  auto* services = Korvane::KorvaneGameCommercializationManager::Instance();
  // Has to be on before the level is completed, since the win decides which screen follows.
  services->GameConfigMgr->SetEnableRankList(true);
  auto* ingame = Korvane::IngameManager::Instance();
  // The level is first put into play and given a frame, so that the win comes from a running game.
  ingame->PlayingGame();
  run.Frame();
  ingame->CompletedLevel();
  ASSERT_TRUE(run.Until([] { return Screens()->CurrentState() == IngameViewStates::LeaderBoard; }, 10));
  auto* board = dynamic_cast<Korvane::LeaderBoardView*>(Screens()->leaderBoardView.get());
  ASSERT_TRUE(board && board->gameObject().activeInHierarchy());
  // Read before the tap, while the board is still showing; the final check needs it.
  const int gain = board->increaseRank;
  EXPECT_GT(gain, 0);
  // The tap waits for the rolling numbers to end, for which six seconds are allowed.
  ASSERT_TRUE(run.Until([&] { return board->isRollFinished(); }, 6));
  run.Tap(board->btnTap2Continue.get());
  run.Frame();
  EXPECT_NE(Screens()->CurrentState(), IngameViewStates::LeaderBoard);
  // On a fresh folder the rank counts down from 15000, so a gain of 120, for example, would leave
  // 14880.
  EXPECT_EQ(services->GameDataSerializationMgr->UserRank(), 15000 - gain);
}

}  // namespace
