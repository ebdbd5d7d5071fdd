// The garage screen: the coin label counts to each change, the back button goes once and
// leads home on the interstitial's reply.

#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/GarageView.h"

using namespace Korvane;

// Drives one garage screen, put together by hand from a label and a button, through enter, a coin
// change, the way home and exit. The label takes the balance at once on DoEnter but moves to a
// later balance over frames, so each check depends on how far the runner has been stepped.
TEST(GarageViewTest, TheCoinLabelCountsToEachChangeAndTheBackButtonGoesHomeOnce) {
  garagetest::GarageWorld g({{1, "Giant", 500, 0}});
  g.SetCoins(1000);
  engine::GameObject* screen = engine::GameObject::Create("GarageView");
  engine::GameObject* label = engine::GameObject::Create("Coins");
  label->transform().SetParent(&screen->transform());
  engine::GameObject* back = engine::GameObject::Create("Back");
  back->transform().SetParent(&screen->transform());
  auto* view = screen->AddComponent<GarageView>();
  view->textTopCoinNum = label->AddComponent<engine::Text>();
  view->btnBack2MainView = back->AddComponent<engine::Button>();
  screen->SetActive(false);

  view->DoEnter();
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(view->textTopCoinNum->text(), "1000");
  g.SetCoins(600);
  EXPECT_EQ(view->textTopCoinNum->text(), "1000");
  // After 15 frames the count from 1000 to 600 must lie strictly between the two, and 30 more must
  // finish it.
  g.runner.Frames(15);
  const int mid = std::stoi(view->textTopCoinNum->text());
  EXPECT_LT(mid, 1000);
  EXPECT_GT(mid, 600);
  g.runner.Frames(30);
  EXPECT_EQ(view->textTopCoinNum->text(), "600");

  g.ingame->SetIngameState(GameState::PlayingGarage);
  g.manager->Init();
  view->btnBack2MainView->onClick.Invoke();
  EXPECT_FALSE(back->activeSelf()) << "hidden at the press";
  ASSERT_TRUE(g.runner.RunUntil([&] { return g.ingame->IngameState() == GameState::PrepareToPlayCrush; }, 10));
  EXPECT_FALSE(g.manager->isOpen());
  view->DoExit();
  EXPECT_FALSE(screen->activeSelf());
  // Left, the label hears no more changes.
  g.SetCoins(5);
  // A label still listening would be counting from 600 towards 5 by now, as the first count had
  // moved within 15 frames.
  g.runner.Frames(40);
  EXPECT_EQ(view->textTopCoinNum->text(), "600");
}
