// The debug menu in the game's own master scene: opened over a loaded level, the access code
// typed and tapped, a level jump through the picker, and switches acting on the running level.

#include <gtest/gtest.h>

#include "LaunchFlowSupport.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "debug/DebugLevelSelectView.h"
#include "debug/DebugMainView.h"
#include "debug/DebugPasswordView.h"
#include "debug/DebugViewManager.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/storage_temp_folder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/IngameViewManager.h"
#include "screens/MainView.h"
#include "screens/SettingsPopupSubView.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/testing/LogCapture.h"
#include "destruction/BlockDestructionHost.h"
#include "play/GamePlayLogic.h"

using launchtest::LaunchRun;
using namespace Korvane;

namespace {

constexpr const char* kCode = "@qwertyui";

// Starts each test at the home screen of a first launch, with the menu closed and a known access
// code set, so the tests do not depend on the code a build carries.
class DebugMenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.FirstLaunch());
    host = DebugViewManager::Instance();
    ASSERT_NE(host, nullptr);
    // Must come before a test types anything, since TypeCode() unlocks against this code.
    host->debugPasswordView->UseAccessCode(kCode);
    root = KorvaneGameCommercializationManager::Instance();
  }

  // Taps where the component's rectangle is and runs one frame so the screen can react. A failed
  // assertion leaves only this helper, not the calling test, so callers check the resulting state
  // themselves.
  void Tap(engine::Component* c) {
    ASSERT_TRUE(c && c->gameObject().activeInHierarchy()) << (c ? c->gameObject().name() : "nothing");
    run.input.TapOn(*c->gameObject().GetComponent<engine::RectTransform>());
    run.Frame();
  }
  // Goes the player's way: a tap gives the field the focus, the typed text needs a frame to
  // arrive, and only then is the unlock button tapped.
  void TypeCode(const std::string& text) {
    DebugPasswordView* page = host->debugPasswordView.get();
    Tap(page->textInputPassword.get());
    run.input.Type(text);
    run.Frame();
    Tap(page->btnUnlock.get());
  }

  // Declared before run and so destroyed after it, because LaunchRun saves the preferences into
  // this folder when it goes.
  engine::testing::TempFolder folder;
  LaunchRun run{folder.Path()};
  DebugViewManager* host = nullptr;
  KorvaneGameCommercializationManager* root = nullptr;
};

TEST_F(DebugMenuFlow, TheCodeOpensTheMenuAndTheLevelPickerLoadsTheChosenLevel) {
  EXPECT_EQ(host->CurrentState(), DebugViewStates::HideAll);
  host->ChangeState(DebugViewStates::Main);  // the settings popup's debug button
  ASSERT_EQ(host->CurrentState(), DebugViewStates::Password);

  engine::testing::LogCapture log;
  // One letter short of kCode, so the page must stay, and the attempt must not appear in the log.
  TypeCode("@qwertyu");
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Password);
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("@qwertyu"), std::string::npos) << line;

  // Empties the field first, so that nothing of the refused attempt can stand before the new text.
  host->debugPasswordView->textInputPassword->set_text("");
  TypeCode(kCode);
  ASSERT_EQ(host->CurrentState(), DebugViewStates::Main);
  DebugMainView* main = host->debugMainView.get();
  // rfind with position 0 looks only at the start, so this asks for the prefix and leaves the
  // value after it open.
  EXPECT_EQ(main->textControlSensitivity->text().rfind("Control Sensitivity:", 0), 0u);

  Tap(main->btnLevelSelect.get());
  ASSERT_EQ(host->CurrentState(), DebugViewStates::LevelSelect);
  DebugLevelSelectView* levels = host->debugLevelSelectView.get();
  // The picker makes one button per scene of list 0; at least three are needed for the tap on
  // index 2.
  ASSERT_EQ(static_cast<int>(levels->btnLevelInstances.size()), root->GetSceneCount(0));
  ASSERT_GE(levels->btnLevelInstances.size(), 3u);
  Tap(levels->btnLevelInstances[2].get());

  const std::string third = root->GetSceneName(0, 2);
  // The choice is saved by the tap, before the new level has loaded: index 2, with its first
  // attempt already counted.
  EXPECT_EQ(root->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelIndex, 2);
  EXPECT_EQ(root->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelAttemptCount, 1);
  // Waits for both, because the home state alone could still belong to the old level.
  ASSERT_TRUE(run.Until([&] { return run.AtHome() && engine::SceneManager::GetSceneByName(third).isLoaded(); }, 30));
  EXPECT_FALSE(engine::SceneManager::GetSceneByName(LaunchRun::kFirstLevel).isLoaded());
  EXPECT_EQ(IngameManager::Instance()->CurrentLevel, 2);
  // The picker stays open over the new level.
  EXPECT_EQ(host->CurrentState(), DebugViewStates::LevelSelect);
}

TEST_F(DebugMenuFlow, TheSettingsPopupOffersTheMenuOnlyInABuildWithACode) {
  MainView* home = ViewManager::Instance()->IngameViewManager()->mainView.get();
  Tap(home->btnSettings.get());
  SettingsPopupSubView* settings = home->subviewSettings.get();
  ASSERT_TRUE(settings->gameObject().activeInHierarchy());
  EXPECT_EQ(settings->btnDebug->gameObject().activeSelf(), DebugViewManager::HasAccessCode());
  // Invoked directly because the button is inactive in a build without a code, where Tap() would
  // fail. The menu still leads to the password page, not past it.
  settings->btnDebug->onClick.Invoke();
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Password);
  EXPECT_TRUE(host->debugPasswordView->IsShow());
}

TEST_F(DebugMenuFlow, SwitchesChangeTheRunningLevelAndTheConfiguration) {
  host->ChangeState(DebugViewStates::Main);
  TypeCode(kCode);
  ASSERT_EQ(host->CurrentState(), DebugViewStates::Main);
  DebugMainView* main = host->debugMainView.get();

  GamePlayLogic* logic = GamePlayLogic::Instance();
  ASSERT_NE(logic, nullptr);
  // Held across both taps, so the same giant is checked; its renderers are collected anew each
  // time.
  engine::GameObject* giant = &logic->Giant->gameObject();
  // The first tap turns the switch off, which shows that it starts on; the second restores every
  // renderer.
  Tap(main->tgeGiantRenderer.get());
  EXPECT_FALSE(root->GameDebugMgr->EnableGiantRenderer);
  for (auto* r : giant->GetComponentsInChildren<engine::MeshRenderer>()) EXPECT_FALSE(r->enabled());
  Tap(main->tgeGiantRenderer.get());
  for (auto* r : giant->GetComponentsInChildren<engine::MeshRenderer>()) EXPECT_TRUE(r->enabled());

  Tap(main->tgeSkyboxRenderer.get());
  ASSERT_NE(engine::Camera::main(), nullptr);
  // With the skybox off, the main camera clears to a plain colour.
  EXPECT_EQ(engine::Camera::main()->clearFlags, engine::CameraClearFlags::SolidColor);

  Tap(main->tgeHCControl.get());
  EXPECT_EQ(root->GameDebugMgr->Option_Div_Prop_Assemble, 1);

  // Setting the value counts as a player's change: the configuration answers with the new figure
  // at once, without a frame in between. The slider's 0.25 gives a ratio of 0.04, and 1.0 on the
  // other slider gives a multiplier of 64.
  main->sldControlSensitivity->set_value(0.25f);
  EXPECT_FLOAT_EQ(root->GameConfigMgr->ControlSensitivityScreenWidthDivideRatio(), 0.04f);
  main->sldControlSensitivityHC->set_value(1.0f);
  EXPECT_FLOAT_EQ(root->GameConfigMgr->ControlSensitivityScreenWidthMultiplier(), 64.0f);

  // The game's screens go fully transparent, and come back.
  IngameViewManager* screens = ViewManager::Instance()->IngameViewManager();
  // The switch changes only the group's alpha. The menu itself can still be tapped, which the
  // second tap needs to bring the screens back.
  Tap(main->tgePlayingViewUI.get());
  auto* group = screens->mainView->gameObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  Tap(main->tgePlayingViewUI.get());
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  Tap(main->tgeFPS120.get());
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);

  // Closing hides the page as well as changing the state, so both are checked.
  Tap(host->btnClose.get());
  EXPECT_EQ(host->CurrentState(), DebugViewStates::HideAll);
  EXPECT_FALSE(main->gameObject().activeInHierarchy());
}

}  // namespace
