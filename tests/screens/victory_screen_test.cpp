// The victory screen: the entry's steps in time, the coin labels, both coin buttons with the
// advert's endings, one payment per entry, and the gauge's zones and sweep.
#include <gtest/gtest.h>

#include "ResultScreensSupport.h"
#include "engine/core/Time.h"
#include "screens/GaugeArrow.h"
#include "screens/VictoryView.h"
#include "screens/VictoryViewSkinUnlockGroup.h"

using namespace Korvane;
using screenstest::Ending;

namespace {

// Builds a victory screen from parts and drives it through entry, button press and settlement,
// reading coins, records and the fake's counters afterwards. Enter notes the clock, calls DoEnter
// and runs a frame; EnterAndAim also waits for the rewarded button and fixes the arrow, so the
// multiplier is known. From there a press either asks for an advert or takes the plain sum, and
// the same run object is paid at most once. The gauge's arrow is also checked by itself, by angle
// and by sweep.
class VictoryScreen : public ::testing::Test, public screenstest::ScreensWorld {
 protected:
  VictoryScreen() {
    engine::GameObject* screen = Object("VictoryView");
    screen->SetActive(false);
    view = screen->AddComponent<VictoryView>();
    view->goTopCoinGroup = Object("TopCoins", screen);
    view->textTopCoinNum = Make<engine::Text>("TopCoinNum", view->goTopCoinGroup.get());
    view->goStarGroup = Object("Stars", screen);
    view->goVictoryText = Object("Caption", screen);
    group = Make<VictoryViewSkinUnlockGroup>("Unlock", screen);
    group->goRoot = &group->gameObject();
    group->visual.imgUnlockProgressVehicle = Make<engine::Image>("Icon", &group->gameObject());
    group->visual.imgUnlockProgressVehicleBG = Make<engine::Image>("IconBG", &group->gameObject());
    group->visual.txtUnlockProgressBar = Make<engine::Text>("Percent", &group->gameObject());
    view->groupSkinUnlock = group;
    view->goGaugeGroup = Object("Gauge", screen);
    arrow = Make<GaugeArrow>("Arrow", view->goGaugeGroup.get());
    view->gaugeArrow = arrow;
    rewarded = Make<engine::Button>("Rewarded", screen);
    view->btnGetCoinRewarded = rewarded;
    view->textCoinRewardedNum = Make<engine::Text>("RewardedNum", &rewarded->gameObject());
    plain = Make<engine::Button>("Plain", screen);
    view->btnGetCoin = plain;
    view->textGetCoinNum = Make<engine::Text>("PlainNum", &plain->gameObject());
    fake->level = 4;
    fake->remain = 1;
    fake->removed = 350;  // earned 500
    // Off for the fixture, so a plain press pays without an interstitial in between; one test
    // turns it on.
    config().SetEnableFSTimeShowAfterUI(false);
  }

  void Enter() {
    enteredAt = engine::Time::realtimeSinceStartup();
    view->DoEnter();
    runner.Frame();
  }
  // Waits for the double-coin button, then stops the arrow where the test wants it.
  void EnterAndAim(float z) {
    Enter();
    ASSERT_TRUE(runner.RunUntil([&] { return Shown(rewarded); }, 3));
    // A moving arrow would leave the chosen angle on the next frame.
    arrow->StopRotate();
    arrow->transform().set_localEulerAngles({0, 0, z});
  }
  std::vector<android::UsageRecord> Settlements() { return sdktest::RecordsOf("game_settlement"); }

  double Since() const { return engine::Time::realtimeSinceStartup() - enteredAt; }

  double enteredAt = 0;
  VictoryView* view = nullptr;
  VictoryViewSkinUnlockGroup* group = nullptr;
  GaugeArrow* arrow = nullptr;
  engine::Button* rewarded = nullptr;
  engine::Button* plain = nullptr;
};

TEST(GaugeZones, EachZoneHoldsItsLowerBorder) {
  GaugeArrow gauge;
  struct Case {
    float z;
    int multiple;
  } cases[] = {{90, 2},  {45, 2},  {30, 2},  {29.9f, 4}, {0, 4},   {-15, 4}, {-30, 3},  {-60, 3},
               {300, 3}, {-75, 5}, {-90, 5}, {270, 5},   {-91, 1}, {180, 1}, {89.99f, 2}};
  // The zones, lower border included: 30 to 90 gives 2, -15 to 30 gives 4, -60 to -15 gives 3, -90
  // to -60 gives 5, and the rest 1. 300 is the same angle as -60, so it also gives 3.
  for (const Case& c : cases) EXPECT_EQ(gauge.MultipleAt(c.z), c.multiple) << c.z;
}

TEST_F(VictoryScreen, TheArrowReadsItsBordersBackAndSweepsBothWays) {
  for (float z : {30.0f, -15.0f, -60.0f, -90.0f}) {
    // The angle is stored in the transform and read back, and a small error at a border would land
    // in the next zone; both readings have to agree.
    arrow->transform().set_localEulerAngles({0, 0, z});
    EXPECT_EQ(arrow->GetMultipleValue(), arrow->MultipleAt(z)) << z;
  }
  arrow->OnShow();
  EXPECT_NEAR(arrow->transform().localEulerAngles().z, 90, 0.01);
  std::vector<int> seen;
  for (int frame = 0; frame < 240; ++frame) {
    runner.Frame();
    const int m = arrow->GetMultipleValue();
    // Keeps a value only when it changes, so the list shows the order of zones whatever the number
    // of frames in each.
    if (seen.empty() || seen.back() != m) seen.push_back(m);
  }
  // Two full loops: out through every zone and back again, each time.
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 3, 5, 3, 4, 2, 4, 3, 5, 3, 4, 2}));
  arrow->StopRotate();
  const float stopped = arrow->transform().localEulerAngles().z;
  runner.Frames(30);
  EXPECT_EQ(arrow->transform().localEulerAngles().z, stopped);
}

TEST_F(VictoryScreen, EntryShowsTheBlockThenTheGaugeThenThePlainButton) {
  fake->remain = 3;
  fake->removed = 123;
  SetCoins(1000);
  Enter();
  // The totals fit 150 for each one remaining and 1 for each one removed: 3 x 150 + 123 = 573, and
  // the fixture's 1 x 150 + 350 = 500.
  EXPECT_EQ(view->currentLevelEarnedCoins(), 573);
  EXPECT_TRUE(Shown(view->goVictoryText.get()));
  EXPECT_FALSE(Shown(view->goStarGroup.get()));
  EXPECT_TRUE(Shown(group)) << "a new save still has vehicles to unlock";
  EXPECT_FALSE(Shown(rewarded));
  EXPECT_FALSE(Shown(plain));
  EXPECT_EQ(Events("path_level", "level_suc_pnl_show").size(), 1u);

  runner.RunUntil([&] { return Shown(rewarded); }, 3);
  // The unlock block has the first second to itself, then gauge and rewarded button come together;
  // the plain button follows two seconds later, at 3.0 s.
  EXPECT_NEAR(Since(), 1.0, 0.05);
  EXPECT_TRUE(Shown(view->goGaugeGroup.get()));
  EXPECT_TRUE(arrow->IsRotating());
  EXPECT_EQ(view->textTopCoinNum->text(), "1000");
  EXPECT_EQ(sdktest::RecordsOf("double_page_show").size(), 1u);
  EXPECT_FALSE(Shown(plain));
  runner.RunUntil([&] { return Shown(plain); }, 3);
  EXPECT_NEAR(Since(), 3.0, 0.05);
  EXPECT_EQ(view->textGetCoinNum->text(), "573");
  // The offered sum follows the arrow as it turns, so it is compared with the arrow's reading in
  // this same frame.
  EXPECT_EQ(view->textCoinRewardedNum->text(), std::to_string(573 * arrow->GetMultipleValue()));

  ASSERT_TRUE(Press(plain));
  EXPECT_EQ(coins(), 1573);
  ASSERT_EQ(Settlements().size(), 1u);
  auto values = Settlements()[0].values;
  EXPECT_EQ(values.at("coins"), "573");
  EXPECT_EQ(values.at("total_coin"), "1573");
  EXPECT_EQ(values.at("result"), "success");
  EXPECT_EQ(values.at("level"), "5");
  EXPECT_EQ(values.at("leveltime"), "12");
  EXPECT_EQ(fake->settles, 1);
  EXPECT_FALSE(Shown(rewarded));
  EXPECT_FALSE(arrow->IsRotating());
}

TEST_F(VictoryScreen, WithEveryRewardUnlockedThePlainButtonComesAfterTwoSeconds) {
  // With nothing left to unlock the block is skipped, and the whole timeline moves up by one
  // second: gauge at once, plain button at 2.0 s.
  root->LockedVehicleIDs.clear();
  root->LockedAssembleItemIDs.clear();
  Enter();
  EXPECT_FALSE(Shown(group));
  EXPECT_TRUE(Shown(rewarded)) << "no unlock block: the gauge comes in the entry's frame";
  runner.RunUntil([&] { return Shown(plain); }, 3);
  EXPECT_NEAR(Since(), 2.0, 0.05);
}

TEST_F(VictoryScreen, ThePlainPressAfterTheInterstitialPaysOnItsReply) {
  config().SetEnableFSTimeShowAfterUI(true);
  fake->copies = 2;  // a repeated reply pays nothing more
  SetCoins(10);
  Enter();
  runner.RunUntil([&] { return Shown(plain); }, 4);
  ASSERT_TRUE(Press(plain));  // the interstitial is refused at once for now
  EXPECT_EQ(coins(), 510);
  EXPECT_EQ(Settlements().size(), 1u);
  EXPECT_EQ(fake->settles, 1);
}

TEST_F(VictoryScreen, DoubleCoinsCreditTheMultiplierOnceWhateverTheAdvertsEnding) {
  struct Case {
    Ending ending;
    float wait;
    int copies;
    int credited;
  } cases[] = {{Ending::Rewarded, 0.5f, 1, 2000},  // reward, then close, after the call
               {Ending::Rewarded, 0.0f, 1, 2000},  // both inside the request call
               {Ending::Rewarded, 0.5f, 2, 2000},  // every callback twice
               {Ending::ClosedEarly, 0.5f, 1, 500},
               {Ending::Failed, 0.0f, 2, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ending) * 10 + c.copies);
    fake->copies = c.copies;
    // A run pays once, so with one shared run the later cases would credit nothing.
    fake->run = Object("Run");  // each case wins a run of its own
    sdktest::SdkWorld::device().ClearRecords();
    fake->settles = 0;
    SetCoins(100);
    standIn().ending = c.ending;
    standIn().waitSeconds = c.wait;
    std::vector<int> changes;
    // The event is static and the lambda refers to a local list, so it is removed again inside the
    // case.
    int handle = GameDataSerializationManager::actionEarnedCoinsCountChange.Add(
        [&](int, int delta) { changes.push_back(delta); });
    EnterAndAim(0);  // ×4
    ASSERT_TRUE(Press(rewarded));
    EXPECT_FALSE(Shown(rewarded));
    EXPECT_FALSE(Shown(plain));
    runner.Frames(60);
    GameDataSerializationManager::actionEarnedCoinsCountChange.Remove(handle);
    EXPECT_EQ(coins(), 100 + c.credited);
    // The reward credits the extra share first, (4 - 1) x 500 = 1500, and then comes the base 500;
    // together 2000. Without a reward the base is still paid.
    if (c.credited == 2000) EXPECT_EQ(changes, (std::vector<int>{1500, 500}));
    else EXPECT_EQ(changes, (std::vector<int>{500}));
    ASSERT_EQ(Settlements().size(), 1u);
    EXPECT_EQ(Settlements()[0].values.at("coins"), std::to_string(c.credited));
    EXPECT_EQ(Settlements()[0].values.at("total_coin"), std::to_string(100 + c.credited));
    EXPECT_EQ(Events("path_level", "level_suc_pnl_ad_suc").size(), c.credited == 2000 ? 1u : 0u);
    EXPECT_EQ(fake->settles, 1);
    // Long enough for the plain button's turn to have passed, had the entry gone on.
    runner.Frames(240);
    EXPECT_FALSE(Shown(plain)) << "the press ended the entry";
    view->DoExit();
  }
}

TEST_F(VictoryScreen, APressBeforeThePlainButtonEndsTheEntrySoNothingIsPaidTwice) {
  standIn().ending = Ending::ClosedEarly;
  SetCoins(0);
  EnterAndAim(45);
  // Pressed at about 1 s, while the entry still waits to show the plain button at 3 s. Unless the
  // press ends the entry, that button would come up after the settlement.
  ASSERT_TRUE(Press(rewarded));
  EXPECT_FALSE(view->IsEntering());
  runner.Frames(300);
  EXPECT_FALSE(Shown(plain));
  EXPECT_FALSE(Press(plain));
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(Settlements().size(), 1u);
}

TEST_F(VictoryScreen, ARunsCoinsArePaidOnceEvenWhenItsScreenOpensAgain) {
  SetCoins(0);
  Enter();
  runner.RunUntil([&] { return Shown(plain); }, 4);
  ASSERT_TRUE(Press(plain));
  view->DoExit();
  // The same run object is still in place, so this second entry can be played to its end but
  // credits nothing.
  Enter();
  runner.RunUntil([&] { return Shown(rewarded); }, 4);
  ASSERT_TRUE(Press(rewarded));
  runner.Frames(60);
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(Settlements().size(), 1u);
  EXPECT_EQ(fake->settles, 2) << "the screen still moves on";
  view->DoExit();
  // Payment is tied to the run object, not to the screen: a new one pays 500 again.
  fake->run = Object("NextLevelRun");
  Enter();
  runner.RunUntil([&] { return Shown(plain); }, 4);
  ASSERT_TRUE(Press(plain));
  EXPECT_EQ(coins(), 1000) << "a new run is paid";
}

TEST_F(VictoryScreen, WithoutAnAdvertTheToastGivesTheButtonsBackAndTheGaugeKeepsGoing) {
  standIn().valid = false;
  EnterAndAim(0);
  // EnterAndAim stopped the arrow; it is started again so the check below can tell whether the
  // press leaves it turning.
  arrow->OnShow();
  ASSERT_TRUE(Press(rewarded));
  EXPECT_EQ(fake->toasts, 1);
  EXPECT_TRUE(Shown(rewarded));
  // The press came before the plain button's time, yet both buttons are handed back, so the player
  // is not left without a way on.
  EXPECT_TRUE(Shown(plain));
  EXPECT_TRUE(arrow->IsRotating());
  EXPECT_EQ(standIn().requests, 0);
  ASSERT_TRUE(Press(rewarded));
  EXPECT_EQ(sdktest::RecordsOf("double_page_click").size(), 1u) << "once per entry";
  EXPECT_EQ(Events("path_level", "level_suc_pnl_ad_click").size(), 2u);
  EXPECT_EQ(coins(), 0);
}

TEST_F(VictoryScreen, TheStarsFollowTheWeaknessSwitch) {
  fake->starProgress = 1.0f;
  config().SetEnableStandardWeakness(false);
  Enter();
  // Full progress counts for nothing while the switch is off.
  EXPECT_EQ(view->currentLevelStarScore(), StarScore::Zero);
  view->DoExit();
  config().SetEnableStandardWeakness(true);
  Enter();
  EXPECT_EQ(view->currentLevelStarScore(), root->GetStarScore(1.0f));
}

TEST_F(VictoryScreen, AnUnlockShownBeforeIsDrawnWithItsOwnPictureAtFullProgress) {
  // The saved id says vehicle 2 has had its reward screen, so the block draws it finished: 100 %
  // with no animation.
  save().SetUnlockIDShowedInRewardGetView(2);
  // An earlier count left another vehicle's pictures behind.
  group->visual.ShowVehicle(0);
  Enter();
  std::optional<engine::Sprite> icon, background;
  root->GetVehicleImages(2, icon, background);
  ASSERT_TRUE(group->visual.imgUnlockProgressVehicle->sprite.has_value());
  EXPECT_EQ(group->visual.imgUnlockProgressVehicle->sprite->name, icon->name);
  EXPECT_EQ(group->visual.txtUnlockProgressBar->text(), "100%");
  EXPECT_FLOAT_EQ(group->visual.imgUnlockProgressVehicleBG->fillAmount(), 0.0f);
  EXPECT_FALSE(group->IsAnimating());
}

}  // namespace
