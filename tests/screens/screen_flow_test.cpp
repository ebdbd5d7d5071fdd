// The screens a player meets on the shipped master scene: the home screen after a first
// launch, the start press, the playing screen's bars, the settings popup across a restart,
// and the screen machine's rules.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScreensTestSupport.h"
#include "android/AndroidDevice.h"
#include "screens/GameUtil.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "play/GamePlayLogic.h"
#include "screens/GiantDestroyProgressionBar.h"
#include "screens/HomeButton.h"
#include "screens/GiantDestroyStarProgressionBar.h"
#include "screens/LevelProgressionBar.h"
#include "screens/ScreenServices.h"
#include "screens/ToastManager.h"

namespace {

using Korvane::IngameViewStates;
using namespace screenstest;

// Launches the game in a temporary folder and checks what its screens show and record as taps,
// state changes and time act on them. The fixture performs a first launch before every body, and
// Start taps the start area and runs one frame to reach the playing screen. Screens are left and
// entered again through ChangeState, often by way of HideAll, since asking for the current state
// does nothing. The settings test stands outside the fixture because it needs two launches that
// share one folder.
class ScreenFlow : public ::testing::Test {
 protected:
  // A failed launch is fatal here, so the test body is skipped rather than run against missing
  // screens.
  void SetUp() override { ASSERT_TRUE(run.FirstLaunch()); }
  // Follows logic, giant host and condition manager in turn and gives null as soon as one is
  // missing, so callers check the result before use.
  Korvane::BlockDestructionConditionManager* Giant() const {
    Korvane::GamePlayLogic* logic = Korvane::GamePlayLogic::Instance();
    auto* host = logic ? logic->Giant.get() : nullptr;
    return host ? host->ConditionMgr() : nullptr;
  }
  void Start() {
    TapOn(run, Home()->pointerEnterGame.get());
    run.Frame();
  }
  engine::testing::TempFolder folder;
  // Declared after the folder because it is built from the folder's path; destruction runs in
  // reverse, so the run ends before the folder goes.
  launchtest::LaunchRun run{folder.Path()};
};

TEST_F(ScreenFlow, AFirstLaunchShowsTheHomeScreenWithTheLevelRowAndTheStartHint) {
  Korvane::MainView* home = Home();
  ASSERT_TRUE(Shown(home));
  EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::Main);
  EXPECT_EQ(home->textTap2Play->text(), Korvane::screens::AutoMove() ? "点击开始游戏" : "按住保持移动");
  EXPECT_EQ(home->textTopCoinNum->text(), "0");
  Korvane::LevelProgressionBar* row = home->levelProgressionBar.get();
  ASSERT_EQ(row->LevelNumbers.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(row->LevelNumbers[i]->text(), std::to_string(i + 1));
    EXPECT_EQ(Shown(row->LevelImages[i].get()), i == 0) << "mark " << i;
  }
  EXPECT_EQ(row->imgEnvFrom->sprite->texturePath, "Korvane/Icons/Env/Env_City");
  EXPECT_EQ(row->imgEnvTo->sprite->texturePath, "Korvane/Icons/Env/Env_Desert");
  // Level index 0: no upgrade, helper or garage button yet.
  for (auto* button : {home->btnStrengthUpgrade.get(), home->btnSpeedUpgrade.get(), home->btnBalanceUpgrade.get(),
                       home->btnTank.get(), home->btnPlane.get()})
    EXPECT_FALSE(Shown(button->btnRoot.get()));
  EXPECT_FALSE(Shown(home->btnEnterGarage.get()));
  EXPECT_TRUE(Shown(home->btnSettings.get()));
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  const auto shows = android::AndroidDevice::Current().RecordsOf("path_main");
  ASSERT_FALSE(shows.empty());
  EXPECT_EQ(shows.back().values.at("event"), "home_page_show");
  EXPECT_EQ(shows.back().values.at("total_coin"), "0");
  EXPECT_EQ(shows.back().values.at("level"), "1");
}

TEST_F(ScreenFlow, ATapOnTheStartAreaStartsTheRunOnceAndThePlayingScreenFollows) {
  Korvane::PointerListener* area = Home()->pointerEnterGame.get();
  Start();
  EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::Playing);
  EXPECT_EQ(Korvane::IngameManager::Instance()->IngameState(), Korvane::GameState::PlayingCrush_Normal);
  EXPECT_FALSE(Shown(Home()));
  EXPECT_FALSE(Shown(area)) << "a second touch cannot start twice";
  ASSERT_TRUE(Shown(Playing()));
  EXPECT_TRUE(Shown(Playing()->btnRestartLevel.get()));
  EXPECT_FALSE(Shown(Playing()->YRollHint.get()));
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  const auto level = android::AndroidDevice::Current().RecordsOf("path_level");
  // The path_level records carry more than one kind of event, so the start presses are counted by
  // name.
  auto starts = std::count_if(level.begin(), level.end(),
                              [](const auto& r) { return r.values.at("event") == "level_start_btn_click"; });
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(android::AndroidDevice::Current().RecordsOf("home_page_click").size(), 1u);
}

TEST_F(ScreenFlow, TheHomeButtonsAppearByLevelIndex) {
  Korvane::screens::Config()->SetEnableGarageTest(true);
  struct Case {
    int level;
    bool upgrades, tank, plane, garage;
  };
  // Index 1 brings the three upgrades, 2 adds the tank and the garage, 3 adds the plane.
  for (Case c : {Case{0, false, false, false, false}, Case{1, true, false, false, false},
                 Case{2, true, true, false, true}, Case{3, true, true, true, true}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    Korvane::IngameManager::Instance()->CurrentLevel = c.level;
    // The level is set behind the screen's back, and its buttons are chosen on entry. Going
    // through HideAll forces that entry, because ChangeState to the current screen does nothing.
    Screens()->ChangeState(IngameViewStates::HideAll);
    Screens()->ChangeState(IngameViewStates::Main);
    Korvane::MainView* home = Home();
    for (auto* b : {home->btnStrengthUpgrade.get(), home->btnSpeedUpgrade.get(), home->btnBalanceUpgrade.get()})
      EXPECT_EQ(Shown(b->btnRoot.get()), c.upgrades);
    EXPECT_EQ(Shown(home->btnTank->btnRoot.get()), c.tank);
    EXPECT_EQ(Shown(home->btnPlane->btnRoot.get()), c.plane);
    EXPECT_EQ(Shown(home->btnEnterGarage.get()), c.garage);
    EXPECT_EQ(Shown(home->goGarageHint.get()), c.garage) << "until the garage is first used";
  }
}

TEST_F(ScreenFlow, TheCoinCounterRestartsFromTheOldCountOfEachChange) {
  Korvane::GameDataSerializationManager* save = Korvane::screens::Save();
  engine::Text* label = Home()->textTopCoinNum.get();
  save->SetNumEarnedCoins(100);
  run.Seconds(0.2);
  // After 0.2 s the count is still on its way, so the label shows neither end.
  EXPECT_NE(label->text(), "0");
  EXPECT_NE(label->text(), "100");
  // A second change cuts the first count short. The label jumps to the stored 100, wherever it had
  // got to, and counts from there to 300, arriving within 0.55 s.
  save->SetNumEarnedCoins(300);
  EXPECT_EQ(label->text(), "100") << "the event comes before the count is stored";
  run.Seconds(0.55);
  EXPECT_EQ(label->text(), "300");
}

TEST_F(ScreenFlow, WithoutNetworkTheStartAreaOnlyShowsTheNetworkToast) {
  run.NetworkOn(false);
  const int toasts = Korvane::GameUtil::NetworkToastCount();
  Start();
  EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::Main);
  EXPECT_TRUE(Shown(Home()->pointerEnterGame.get()));
  EXPECT_EQ(Korvane::GameUtil::NetworkToastCount(), toasts + 1);
}

TEST_F(ScreenFlow, TheBarsFollowTheGiantsTwoProgressValuesAndTheStarsTheirThresholds) {
  Korvane::GameConfigManager* config = Korvane::screens::Config();
  // The switch picks the bar group when the screen is entered, so it is set before Start; off
  // gives the plain bar.
  config->SetEnableStandardWeakness(false);
  Start();
  Korvane::BlockDestructionConditionManager* giant = Giant();
  ASSERT_NE(giant, nullptr);
  Korvane::PlayingView* playing = Playing();
  engine::Slider* plain = playing->giantDestroyProgressionBar->SliderGiantDestroyProgression.get();
  EXPECT_TRUE(Shown(playing->goGiantProgressGroup.get()));
  EXPECT_FALSE(Shown(playing->goGiantProgressStarGroup.get()));
  EXPECT_EQ(playing->giantDestroyProgressionBar->CurrentLevel->text(), "1");
  EXPECT_EQ(playing->giantDestroyProgressionBar->NextLevel->text(), "2");
  EXPECT_FLOAT_EQ(plain->value(), 0);
  // Removes a tenth of the target through the giant's own method, which also has to tell the bar.
  giant->OnBlockCountRemove(giant->targetBlockCount / 10, 0);
  EXPECT_GT(plain->value(), 0);
  EXPECT_FLOAT_EQ(plain->value(), giant->GetLoseHPRatio());

  // The star bar on re-entry, as after a revival: subscribed once, stars by the graduations.
  config->SetEnableStandardWeakness(true);
  Screens()->ChangeState(IngameViewStates::HideAll);
  Screens()->ChangeState(IngameViewStates::Playing);
  Korvane::GiantDestroyStarProgressionBar* stars = playing->giantDestroyStarProgressionBar.get();
  EXPECT_TRUE(Shown(playing->goGiantProgressStarGroup.get()));
  EXPECT_FALSE(Shown(playing->goGiantProgressGroup.get()));
  struct Case {
    int removed, target;
    bool bg1, bg2, bg3;
  };
  // A background is shown while its star is not yet earned: 2 of 4 hides the first, 3 of 4 the
  // second, 4 of 4 the third. 0 of 0 must read as no progress, with all three backgrounds back.
  for (Case c : {Case{0, 4, true, true, true}, Case{2, 4, false, true, true}, Case{3, 4, false, false, true},
                 Case{4, 4, false, false, false}, Case{0, 0, true, true, true}}) {
    // The two counts are written straight into the giant, so its event has to be raised by hand
    // before the bar follows.
    giant->targetBlockCountWeakness = c.target;
    giant->currentRemoveBlockCountWeakness = c.removed;
    giant->ActionBlockCountRemove.Invoke();
    SCOPED_TRACE(std::to_string(c.removed) + "/" + std::to_string(c.target));
    EXPECT_FLOAT_EQ(stars->SliderGiantDestroyStarProgression->value(), giant->GetStartScoreProgress());
    EXPECT_EQ(Shown(stars->goStar1BG.get()), c.bg1);
    EXPECT_EQ(Shown(stars->goStar2BG.get()), c.bg2);
    EXPECT_EQ(Shown(stars->goStar3BG.get()), c.bg3);
  }

  // Left: progress no longer reaches the bars.
  Screens()->ChangeState(IngameViewStates::HideAll);
  // Compared with its own earlier value, because blocks are still removed from the giant after the
  // screen has been left.
  const float before = plain->value();
  giant->OnBlockCountRemove(giant->targetBlockCount / 10, 0);
  EXPECT_FLOAT_EQ(plain->value(), before);
}

TEST_F(ScreenFlow, RestartIsOneRequestAndAnyReplyReloadsTheLevel) {
  Start();
  Korvane::PlayingView* playing = Playing();
  engine::Button* restart = playing->btnRestartLevel.get();
  int clicks = 0;
  restart->onClick.AddListener([&] { ++clicks; });
  TapOn(run, restart);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Shown(restart));
  TapOn(run, restart);
  EXPECT_EQ(clicks, 1) << "hidden at the first press";
  ASSERT_TRUE(run.Until([] { return Korvane::ViewManager::Instance()->IsChangingScene(); }, 10));
  EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::HideAll);
  // Once the level is loaded again, Home() and Playing() are asked anew; the pointers taken before
  // the reload are not used past this point.
  ASSERT_TRUE(run.Until([&] { return run.AtHome() && !run.Up(); }, 30)) << "the same level again";
  EXPECT_EQ(Korvane::IngameManager::Instance()->CurrentLevel, 0);
  TapOn(run, Home()->pointerEnterGame.get());
  EXPECT_TRUE(Shown(Playing()->btnRestartLevel.get())) << "shown again at the next entry";
}

TEST_F(ScreenFlow, TheHoldHintShowsForTwoSecondsOnlyWithoutAutoMove) {
  Korvane::GameConfigManager* config = Korvane::screens::Config();
  config->SetEnableCarOperationAutoMove(true);
  Start();
  engine::GameObject* hint = Playing()->goHold2SpeedUpHint.get();
  EXPECT_FALSE(Shown(hint));
  config->SetEnableCarOperationAutoMove(false);
  // The switch takes effect on entry: going back to the home screen changes its text, and the next
  // entry to the playing screen shows the hint.
  Screens()->ChangeState(IngameViewStates::Main);
  EXPECT_EQ(Home()->textTap2Play->text(), "按住保持移动");
  Screens()->ChangeState(IngameViewStates::Playing);
  EXPECT_TRUE(Shown(hint));
  // 1.9 s is just inside the two seconds, and 0.2 s more makes 2.1 s, just past them.
  run.Seconds(1.9);
  EXPECT_TRUE(Shown(hint));
  run.Seconds(0.2);
  EXPECT_FALSE(Shown(hint));
  // Leaving early stops the hint's routine.
  Screens()->ChangeState(IngameViewStates::Main);
  Screens()->ChangeState(IngameViewStates::Playing);
  Screens()->ChangeState(IngameViewStates::HideAll);
  // An empty handle means the exit stopped the routine before its two seconds ran out.
  EXPECT_FALSE(Playing()->crHold2SpeedUpHint);
}

TEST_F(ScreenFlow, LeavingThePlayingScreenAfterTheGiantIsGoneIsSafe) {
  Start();
  Korvane::BlockDestructionConditionManager* giant = Giant();
  ASSERT_NE(giant, nullptr);
  // A Ref turns false once its object is destroyed, which a raw pointer cannot show.
  engine::Ref<Korvane::BlockDestructionConditionManager> gone = giant;
  engine::Destroy(&giant->gameObject());
  // The frame lets the destruction take effect, so the exit below really meets a missing giant and
  // must leave without reaching into it for its events.
  run.Frame();
  ASSERT_FALSE(gone);
  Screens()->ChangeState(IngameViewStates::HideAll);
  EXPECT_FALSE(Shown(Playing()));
}

TEST_F(ScreenFlow, TheScreenMachineKeepsOneScreenAndItsFrameRates) {
  // 1 is a rate neither screen sets (30 at home, 60 in play), so if an entry ran again it would be
  // overwritten and show.
  engine::Application::set_targetFrameRate(1);
  Screens()->ChangeState(IngameViewStates::Main);  // already there: nothing runs again
  EXPECT_EQ(engine::Application::targetFrameRate(), 1);
  Korvane::PointerListener* area = Home()->pointerEnterGame.get();
  EXPECT_EQ(area->onPointerDown.listenerCount(), 1);

  Screens()->ChangeState(IngameViewStates::HideAll);
  EXPECT_FALSE(Shown(Home()));
  EXPECT_EQ(area->onPointerDown.listenerCount(), 0) << "the home screen's exit ran";
  EXPECT_EQ(engine::Application::targetFrameRate(), 1) << "hiding changes no frame rate";

  Screens()->ChangeState(IngameViewStates::Main);
  // Entry adds one listener and exit takes it away, so a return leaves one, not two; with two, a
  // single touch would be handled twice.
  EXPECT_EQ(area->onPointerDown.listenerCount(), 1);
  Screens()->ChangeState(IngameViewStates::Playing);
  EXPECT_FALSE(Shown(Home()));
  EXPECT_TRUE(Shown(Playing()));
  EXPECT_EQ(area->onPointerDown.listenerCount(), 0);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(ScreenFlow, AHiddenCanvasStaysHiddenOnTheNextScreenAndStillTakesTaps) {
  Screens()->EnableCanvas(false);
  Screens()->ChangeState(IngameViewStates::Playing);
  auto* group = Playing()->gameObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha(), 0);
  Screens()->ChangeState(IngameViewStates::Main);
  // Alpha is 0 but the area still takes the tap, which leads back to the playing screen. The group
  // read above therefore belongs to the current screen when the canvas is shown again.
  TapOn(run, Home()->pointerEnterGame.get());
  EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::Playing);
  Screens()->EnableCanvas(true);
  EXPECT_EQ(group->alpha(), 1);
}

TEST_F(ScreenFlow, TheToastHidesTwoSecondsAfterTheLastPopup) {
  Korvane::ToastManager* toast = Screens()->totastMgr.get();
  toast->DoPopup();
  run.Seconds(1.5);
  toast->DoPopup();
  // This is 3.4 s after the first popup but 1.9 s after the second: the toast is still up because
  // a new popup restarts the two seconds. At 2.1 s it is gone.
  run.Seconds(1.9);
  EXPECT_TRUE(Shown(toast->goToast.get()));
  run.Seconds(0.2);
  EXPECT_FALSE(Shown(toast->goToast.get()));
}

TEST(SettingsPopup, OpensAndClosesAndItsSwitchesOutliveARestart) {
  engine::testing::TempFolder folder;
  {
    // The block ends this run before the next begins, while the folder outlives both and carries
    // the saved settings across.
    launchtest::LaunchRun run(folder.Path());
    ASSERT_TRUE(run.FirstLaunch());
    Korvane::SettingsPopupSubView* settings = Settings();
    EXPECT_FALSE(Shown(settings));
    TapOn(run, Home()->btnSettings.get());
    ASSERT_TRUE(Shown(settings));
    EXPECT_TRUE(settings->toggleAudio->isOn());
    EXPECT_FALSE(settings->imgAudioOff->enabled());
    EXPECT_EQ(settings->textVersion->text(), "版本号：" + engine::Application::version());
    EXPECT_FALSE(Shown(settings->btnDebug.get()));
    TapOn(run, settings->toggleAudio.get());
    TapOn(run, settings->toggleVibration.get());
    EXPECT_FALSE(Korvane::screens::Save()->SoundOn());
    EXPECT_FALSE(Korvane::screens::Save()->VibrationOn());
    EXPECT_TRUE(settings->imgAudioOff->enabled());
    EXPECT_TRUE(settings->imgVibrationOff->enabled());
    // Open, the popup covers the start area.
    TapOn(run, Home()->pointerEnterGame.get());
    EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::Main);
    TapOn(run, settings->btnClose.get());
    EXPECT_FALSE(Shown(settings));
    // Closing takes the listener off the switch, so none pile up over repeated openings.
    EXPECT_EQ(settings->toggleAudio->onValueChanged.listenerCount(), 0);
  }
  launchtest::LaunchRun again(folder.Path());
  ASSERT_TRUE(again.Boot());
  ASSERT_TRUE(again.Until([&] { return again.AtHome() && !again.Up(); }, 30));
  Korvane::SettingsPopupSubView* settings = Settings();
  const std::filesystem::path saved = folder.Path() / "SECRET_Settings.es3";
  ASSERT_TRUE(std::filesystem::exists(saved));
  // Taken before the popup opens. Opening sets the switches from the save, and that must not be
  // mistaken for a player's change and written back.
  const auto written = std::filesystem::last_write_time(saved);
  TapOn(again, Home()->btnSettings.get());
  EXPECT_EQ(std::filesystem::last_write_time(saved), written) << "opening saves nothing";
  EXPECT_FALSE(settings->toggleAudio->isOn());
  EXPECT_FALSE(settings->toggleVibration->isOn());
  EXPECT_TRUE(settings->imgAudioOff->enabled());
}

}  // namespace
