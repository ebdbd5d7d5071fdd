// The unlock reward screen: the bar filling to 100 %, claim for an advert (unlocked only on the
// reward, before the victory screen) and give up, in the vehicle and add-on branches.
#include <algorithm>

#include <gtest/gtest.h>

#include "ResultScreensSupport.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "screens/RewardGetView.h"

using namespace Korvane;
using screenstest::Ending;

namespace {

// Builds a reward screen from bare parts on a fake world and drives it frame by frame through
// enter, fill, press and exit. The fixture wires the view's widgets and locks vehicles 0 and 3. A
// test then calls DoEnter, runs 65 frames in all so that the buttons are up, and presses one where
// the outcome matters. Results are read from the fake's list of screen states, the root's locked
// ids, the save and the recorded usage events.
class RewardGetScreen : public ::testing::Test, public screenstest::ScreensWorld {
 protected:
  RewardGetScreen() {
    engine::GameObject* screen = Object("RewardGetView");
    // The object stays inactive while the view's fields are still null; they are filled before
    // DoEnter.
    screen->SetActive(false);
    view = screen->AddComponent<RewardGetView>();
    view->visual.imgUnlockProgressVehicle = Make<engine::Image>("Icon", screen);
    view->visual.imgUnlockProgressVehicleBG = Make<engine::Image>("IconBG", screen);
    view->visual.imgUnlockProgressBarFill = Make<engine::Slider>("Bar", screen);
    view->visual.txtUnlockProgressBar = Make<engine::Text>("Percent", screen);
    view->visual.rawImgUnlockProgressVehicle = Make<engine::RawImage>("Preview", screen);
    view->btnClaim = Make<engine::Button>("Claim", screen);
    view->btnGiveup = Make<engine::Button>("Giveup", screen);
    root->LockedVehicleIDs = {0, 3};
    fake->level = 1;  // vehicle 0 goes from 50 % to 100 %
  }
  // Looks at the root's live list, so it answers for the moment of the call.
  bool Locked(int id) const {
    return std::count(root->LockedVehicleIDs.begin(), root->LockedVehicleIDs.end(), id) > 0;
  }

  RewardGetView* view = nullptr;
};

TEST_F(RewardGetScreen, TheBarFillsToFullThenBothButtonsShow) {
  view->DoEnter();
  EXPECT_EQ(save().UnlockIDShowedInRewardGetView(), 0);
  EXPECT_TRUE(view->visual.imgUnlockProgressVehicle->enabled());
  EXPECT_FALSE(Shown(view->visual.rawImgUnlockProgressVehicle.get()));
  EXPECT_EQ(view->visual.txtUnlockProgressBar->text(), "50%");
  EXPECT_FALSE(Shown(view->btnClaim.get()));
  EXPECT_EQ(sdktest::RecordsOf("model_page_show").size(), 1u);
  // After 30 frames the claim button must still be hidden; 35 more bring the total to 65 and the
  // bar to its end.
  runner.Frames(30);
  EXPECT_FALSE(Shown(view->btnClaim.get()));
  runner.Frames(35);
  EXPECT_EQ(view->visual.txtUnlockProgressBar->text(), "100%");
  EXPECT_FLOAT_EQ(view->visual.imgUnlockProgressBarFill->value(), 1.0f);
  // The background's fill ends at 0 where the slider ends at 1.
  EXPECT_FLOAT_EQ(view->visual.imgUnlockProgressVehicleBG->fillAmount(), 0.0f);
  EXPECT_TRUE(Shown(view->btnClaim.get()));
  EXPECT_TRUE(Shown(view->btnGiveup.get()));
}

TEST_F(RewardGetScreen, AClaimUnlocksOnlyOnTheRewardAndAlwaysGoesOnToVictory) {
  struct Case {
    Ending ending;
    bool unlocked;
  } cases[] = {{Ending::Rewarded, true}, {Ending::ClosedEarly, false}, {Ending::Failed, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    // The rewarded case takes vehicle 0 off this list, so it is put back for the next case; the
    // states are cleared so that exactly one Victory can be expected each time.
    root->LockedVehicleIDs = {0, 3};
    fake->states.clear();
    standIn().ending = c.ending;
    view->DoEnter();
    runner.Frames(65);
    bool lockedAtVictory = true;
    ASSERT_TRUE(Press(view->btnClaim.get()));
    EXPECT_FALSE(Shown(view->btnGiveup.get()));
    // Stops in the frame that first records a state, at most 60 frames on, so the lock is read as
    // Victory comes. An unlock made later would leave vehicle 0 locked here and fail the rewarded
    // case.
    for (int i = 0; i < 60 && fake->states.empty(); ++i) runner.Frame();
    lockedAtVictory = Locked(0);
    EXPECT_EQ(fake->states, (std::vector<IngameViewStates>{IngameViewStates::Victory}));
    EXPECT_EQ(lockedAtVictory, !c.unlocked);
    EXPECT_EQ(save().UnlockIDShowedInRewardGetView(), 0) << "the victory block shows it either way";
    view->DoExit();
  }
  EXPECT_EQ(sdktest::RecordsOf("model_page_click").at(0).values.at("ID"), "0");
}

TEST_F(RewardGetScreen, GivingUpGoesOnAtOnceWithNothingUnlocked) {
  view->DoEnter();
  runner.Frames(65);
  ASSERT_TRUE(Press(view->btnGiveup.get()));
  EXPECT_EQ(fake->states, (std::vector<IngameViewStates>{IngameViewStates::Victory}));
  EXPECT_TRUE(Locked(0));
  EXPECT_EQ(standIn().requests, 0);
}

TEST_F(RewardGetScreen, TheAddOnBranchPreviewsTheModelAndSendsNoModelPageRecords) {
  config().SetEnablePlayerAssemble(true);
  // The branch needs an add-on for level 1; with -1 the checks below would say nothing about the
  // preview.
  ASSERT_NE(root->GetLevelUnlockAssembleItemID(1), -1);
  view->DoEnter();
  EXPECT_FALSE(view->visual.imgUnlockProgressVehicle->enabled());
  EXPECT_TRUE(Shown(view->visual.rawImgUnlockProgressVehicle.get()));
  EXPECT_EQ(fake->previews, 1);
  runner.Frames(65);
  ASSERT_TRUE(Press(view->btnClaim.get()));
  runner.Frames(60);
  EXPECT_TRUE(sdktest::RecordsOf("model_page_show").empty());
  EXPECT_TRUE(sdktest::RecordsOf("model_page_click").empty());
  view->DoExit();
  EXPECT_GE(fake->previewHides, 1);
  EXPECT_EQ(view->visual.item(), nullptr);
}

}  // namespace
