// The failure screens: the free and advert revivals in every order of
// reward and reply, the delayed retry and the loss record.
#include <gtest/gtest.h>

#include "ResultScreensSupport.h"
#include "screens/FirstFailedView.h"
#include "screens/SecondFailedView.h"

using namespace Korvane;
using screenstest::Ending;

namespace {

// Builds the first failure screen by hand on top of ScreensWorld, whose constructor has already
// set up the fake run and the services. Tests enter a level, press buttons and read the fake's
// counters and the usage records. The second screen is built in the one test that needs it.
class FailureScreens : public ::testing::Test, public screenstest::ScreensWorld {
 protected:
  FailureScreens() {
    engine::GameObject* screen = Object("FirstFailedView");
    screen->SetActive(false);
    first = screen->AddComponent<FirstFailedView>();
    first->goFailedText = Object("Title", screen);
    first->imgTank = Object("Tank", screen);
    first->btnGetTank = Make<engine::Button>("GetTank", screen);
    first->imgGetTankAd = Object("AdBadge", &first->btnGetTank->gameObject());
    first->txtAd = Make<engine::Text>("Label", &first->btnGetTank->gameObject());
    // The offset of 40 must be set before Awake below. A free offer moves the label to 0, and an
    // advert offer has to bring it back to 40.
    first->txtAd->transform().set_localPosition({40, 0, 0});
    first->btnRetry = Make<engine::Button>("Retry", screen);
    first->imgRetryBG = Make<engine::Image>("RetryBG", &first->btnRetry->gameObject());
    first->Awake();  // the label's authored place, as at load
  }

  // The index counts from zero: Enter(1) is recorded as level "2".
  void Enter(int levelIndex) {
    fake->level = levelIndex;
    first->DoEnter();
  }
  engine::Button* offer() { return first->btnGetTank.get(); }
  engine::Button* retry() { return first->btnRetry.get(); }

  FirstFailedView* first = nullptr;
};

TEST_F(FailureScreens, EarlyLevelsOfferNothingAndRetryAtOnceThroughTheInterstitial) {
  Enter(1);
  EXPECT_FALSE(Shown(offer()));
  EXPECT_FALSE(Shown(first->imgTank.get()));
  EXPECT_TRUE(Shown(retry()));
  EXPECT_EQ(first->imgRetryBG->color().a, 1.0f);
  auto loss = sdktest::RecordsOf("game_settlement");
  ASSERT_EQ(loss.size(), 1u);
  EXPECT_EQ(loss[0].values.at("result"), "fail");
  EXPECT_EQ(loss[0].values.at("coins"), "0");
  EXPECT_EQ(loss[0].values.at("star"), "0");
  EXPECT_EQ(loss[0].values.at("level"), "2");
  EXPECT_EQ(loss[0].values.at("car_set"), "3");
  ASSERT_EQ(Events("path_level", "level_fail_pnl_show").size(), 1u);
  EXPECT_EQ(Events("path_level", "level_fail_pnl_show")[0].values.at("type"), "first");

  // The fake answers an interstitial inside the call, by default with a refusal, so the reload can
  // be checked without running a frame.
  ASSERT_TRUE(Press(retry()));
  EXPECT_EQ(fake->settles, 1) << "a refused interstitial still reloads";
  EXPECT_EQ(fake->interstitials, 1);
  EXPECT_FALSE(Shown(retry()));
  EXPECT_EQ(Events("path_level", "level_fail_pnl_retry_click").size(), 1u);
}

TEST_F(FailureScreens, TheFirstTankIsFreeAndRevivesAtOnce) {
  Enter(2);
  EXPECT_TRUE(Shown(offer()));
  EXPECT_FALSE(Shown(first->imgGetTankAd.get()));
  EXPECT_EQ(first->txtAd->transform().localPosition().x, 0.0f);
  EXPECT_FALSE(Shown(retry()));
  EXPECT_EQ(first->imgRetryBG->color().a, 0.0f);
  ASSERT_TRUE(Press(offer()));
  EXPECT_EQ(fake->tanks, 1);
  EXPECT_EQ(fake->revives, 1);
  // This count decides the next offer: at 0 the tank is free, and at 1 the advert badge shows on
  // the second entry below.
  EXPECT_EQ(save().LifetimeDataCollector.SavedItemTankUsed, 1);
  EXPECT_EQ(standIn().requests, 0);
  first->DoExit();

  Enter(2);
  EXPECT_TRUE(Shown(first->imgGetTankAd.get())) << "the next offer costs an advert";
  EXPECT_EQ(first->txtAd->transform().localPosition().x, 40.0f);
  EXPECT_EQ(sdktest::RecordsOf("add_car_show").size(), 1u);
}

TEST_F(FailureScreens, AnAdvertRevivesOnceAfterBothRewardAndReplyInEitherOrder) {
  // One tank already used, so the offer costs an advert from the first case on.
  save().LifetimeDataCollector.SavedItemTankUsed = 1;
  // The third case delivers reward and reply twice each and still expects one revival and one
  // tank.
  struct Case {
    Ending ending;
    int copies;
    int revives, tanks;
  } cases[] = {{Ending::Rewarded, 1, 1, 1},    {Ending::ReplyThenReward, 1, 1, 1}, {Ending::Rewarded, 2, 1, 1},
               {Ending::ClosedEarly, 1, 0, 0}, {Ending::Failed, 1, 0, 0}};
  for (const Case& c : cases) {
    // Ending times ten plus copies: a doubled Rewarded shows as 2, a Failed as 21.
    SCOPED_TRACE(static_cast<int>(c.ending) * 10 + c.copies);
    fake->copies = c.copies;
    // All cases run on the same screen and fake, so the counters start again from zero for each.
    fake->revives = fake->tanks = 0;
    standIn().ending = c.ending;
    Enter(4);
    ASSERT_TRUE(Press(offer()));
    // A failure replies inside the request: the buttons are back at once.
    EXPECT_EQ(Shown(offer()), c.ending == Ending::Failed);
    EXPECT_EQ(Shown(retry()), c.ending == Ending::Failed);
    // Records add up over the cases, so this asks for any record and not for a number.
    EXPECT_FALSE(sdktest::RecordsOf("add_car_click").empty());
    bool backAtReply = false;
    // The answer comes half a second after the press, so frames run until the revival. Endings
    // without a reward use up all 60.
    for (int i = 0; i < 60 && fake->revives == 0; ++i) {
      runner.Frame();
      if (Shown(offer())) backAtReply = true;
      if (c.ending == Ending::ReplyThenReward && backAtReply) break;
    }
    // Further frames give a repeated callback time to cause a second revival, which the exact
    // counts below would catch.
    runner.Frames(60);
    EXPECT_EQ(fake->revives, c.revives);
    EXPECT_EQ(fake->tanks, c.tanks);
    EXPECT_EQ(Shown(offer()), c.revives == 0) << "buttons back only without a reward";
    first->DoExit();
  }
}

TEST_F(FailureScreens, TheRetryShowsAfterTwoSecondsUnlessTheScreenWasLeft) {
  Enter(3);
  // About one second, half of the delay, so the reveal must still be pending.
  runner.Frames(60);
  EXPECT_FALSE(Shown(retry()));
  EXPECT_TRUE(first->IsRetryRevealPending());
  first->DoExit();
  EXPECT_FALSE(first->IsRetryRevealPending());
  // Together with the first 60 frames this passes the two-second mark, so a timer that outlived
  // the exit would have shown the button by now.
  runner.Frames(120);
  EXPECT_FALSE(Shown(retry()));

  Enter(3);
  // Two seconds are about 120 frames; five more leave a margin. The new entry counts from its own
  // start.
  runner.Frames(125);
  EXPECT_TRUE(Shown(retry()));
}

TEST_F(FailureScreens, TheSecondScreenOffersThePlane) {
  engine::GameObject* screen = Object("SecondFailedView");
  screen->SetActive(false);
  auto* second = screen->AddComponent<SecondFailedView>();
  second->btnAirHelp = Make<engine::Button>("AirHelp", screen);
  second->imgAirHelpAd = Object("AdBadge", &second->btnAirHelp->gameObject());
  second->btnRetry = Make<engine::Button>("Retry", screen);
  fake->level = 2;
  second->DoEnter();
  EXPECT_FALSE(Shown(second->btnAirHelp.get())) << "no plane below the fourth level";
  second->DoExit();

  fake->level = 5;
  // One plane already used makes this offer cost an advert, so the badge must show.
  save().LifetimeDataCollector.SavedItemPlaneUsed = 1;
  // With no wait the fake rewards and closes inside the request, so the results can be read right
  // after the press.
  standIn().waitSeconds = 0;
  second->DoEnter();
  EXPECT_TRUE(Shown(second->imgAirHelpAd.get()));
  EXPECT_EQ(sdktest::RecordsOf("skip_level_show").size(), 1u);
  ASSERT_TRUE(Press(second->btnAirHelp.get()));
  EXPECT_EQ(fake->planes, 1);
  EXPECT_EQ(fake->revives, 1);
  // Both screens write to the same path; the type tells them apart, "first" or "second".
  EXPECT_EQ(Events("path_level", "level_fail_pnl_ad_suc").at(0).values.at("type"), "second");
}

}  // namespace
