// The result screens as drawn on the shipped master scene: the victory screen with its gauge,
// the unlock reward screen with the add-on model drawn into the preview's render texture, and
// the first failure screen;
// each button is drawn where a tap presses it. GIANTS_SAVE_SHOTS=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "WindowFixture.h"
#include "core/flow/LoadingViewController.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/FirstFailedView.h"
#include "screens/GaugeArrow.h"
#include "screens/IngameViewManager.h"
#include "screens/RewardGetView.h"
#include "screens/VictoryView.h"
#include "sdk/UILaunchAgreement.h"

namespace {

using Korvane::IngameViewStates;

// Each test gets a new fixture with a first launch played through to the level, so the result
// screens open over a real game. The tests then switch IngameViewStates by hand instead of winning
// or losing.
class ResultScreensRender : public WindowTest {
 protected:
  // The paths, the preferences folder and the network state are set before the base class starts
  // up and the first scene loads, so the boot already runs with them. The agreement and the play
  // button are then tapped as a player would.
  void SetUp() override {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::Application::SetPersistentDataPath(data.Path().string());
    engine::PlayerPrefs::SetDirectory(data.Path());
    // Forced so that the boot does not depend on the network of the machine the test runs on;
    // TearDown gives the real state back.
    engine::Application::ForceInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    WindowTest::SetUp();
    // Without a window there is nothing to draw on. The tests repeat this check, because returning
    // here does not stop the test body.
    if (!platform_) return;
    ASSERT_TRUE(engine::SceneManager::LoadFirstScene());
    // Loading() is null until the scene has its ViewManager, and the agreement can appear later
    // still, so each step is tested before it is used.
    ASSERT_TRUE(Until([] { return Loading() && Loading()->launchAgreement &&
                                  Loading()->launchAgreement->gameObject().activeInHierarchy(); }, 20));
    Tap(Loading()->launchAgreement->btnOK.get());
    ASSERT_TRUE(Until([] { return Loading()->btnPlay->gameObject().activeInHierarchy(); }, 20));
    Tap(Loading()->btnPlay.get());
    // Both conditions are needed: a loading screen still active could cover the result screens in
    // the pictures.
    ASSERT_TRUE(Until([] {
      auto* ingame = Korvane::IngameManager::Instance();
      return ingame && ingame->IngameState() == Korvane::GameState::PrepareToPlayCrush && !Loading()->gameObject().activeInHierarchy();
    }, 40));
  }
  void TearDown() override {
    engine::Application::ForceInternetReachability(std::nullopt);
    WindowTest::TearDown();
  }

  // Null while the root view does not exist yet, which lets the boot poll it. Screens() has no
  // such check and is for use after SetUp.
  static Korvane::LoadingViewController* Loading() {
    Korvane::ViewManager* root = Korvane::ViewManager::Instance();
    return root ? root->LoadingViewController() : nullptr;
  }
  static Korvane::IngameViewManager* Screens() { return Korvane::ViewManager::Instance()->IngameViewManager(); }
  // Pending scene parses are finished first, so Until does not spend its frames waiting for them.
  void Frame() {
    engine::SceneManager::WaitForParses();
    runner_.Frame();
  }
  // Time is counted in frames, 60 to the second, not by the clock: a limit of 4 runs at most 240
  // frames. The condition is tested before each frame and once more after the last, so a change
  // made by the final frame still counts.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The two frames after the tap let its effects happen before the caller checks them.
  void Tap(engine::Button* button) {
    input.TapOn(*button->gameObject().GetComponent<engine::RectTransform>());
    Frame();
    Frame();
  }
  // The picture is returned to the caller in any case and written to disk only when the variable
  // names a folder.
  std::vector<std::uint8_t> ShootAs(const char* name) {
    engine::SceneManager::WaitForParses();
    std::vector<std::uint8_t> picture = Shoot();
    if (const char* folder = std::getenv("GIANTS_SAVE_SHOTS"))
      engine::PngFile::Save(std::string(folder) + "/" + name + ".png", picture, 540, 960);
    return picture;
  }
  // The colour drawn at a widget's centre (or `below` pixels under it, clear of a label), as
  // the picture holds it (rows from the top).
  static engine::Color32 At(const std::vector<std::uint8_t>& rgba, const engine::Component& widget, int below = 0) {
    // Widget positions count y from the bottom and picture rows count from the top, hence the 959
    // - y. A centre at (270, 300) reads row 659, and with `below` at 22 row 681; a negative
    // `below` moves up. The point has to lie inside the 540x960 picture.
    engine::Vector2 p = engine::testing::ScriptedInput::CenterOf(*widget.gameObject().GetComponent<engine::RectTransform>());
    const int x = static_cast<int>(p.x), y = 959 - static_cast<int>(p.y) + below;
    // Four bytes a pixel, rows without padding: x 270 in row 659 starts at byte (659 * 540 + 270)
    // * 4 = 1424520.
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], 255};
  }
  // A range, not one colour, so shading on the button does not matter: (240, 140, 40) passes,
  // while a cream (245, 240, 230) fails on green and blue.
  static bool Orange(engine::Color32 c) { return c.r > 200 && c.g > 90 && c.g < 210 && c.b < 110; }

  // A new folder for each test means no saved progress, which is why SetUp can count on the
  // agreement being shown. As a member it outlives TearDown.
  engine::testing::TempFolder data;
  engine::testing::ScriptedInput input{runner_};
};

TEST_F(ResultScreensRender, TheVictoryScreenShowsTheGaugeAndItsButtonsTakeTaps) {
  if (!platform_) return;
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  // No level is played here, so the count of removed blocks is set by hand before the screen
  // opens.
  if (auto* play = Korvane::GamePlayLogic::Instance())
    if (auto* giant = play->Giant.get()) giant->ConditionMgr()->currentRemoveBlockCount = 123;
  Screens()->ChangeState(IngameViewStates::Victory);
  auto* view = dynamic_cast<Korvane::VictoryView*>(Screens()->victoryView.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Until([&] { return view->btnGetCoin->gameObject().activeInHierarchy(); }, 4));
  std::vector<std::uint8_t> picture = ShootAs("victory");
  EXPECT_TRUE(Orange(At(picture, *view->btnGetCoinRewarded))) << "the double-coin button";
  EXPECT_GT(CountNear(picture, engine::Color(110 / 255.0f, 200 / 255.0f, 80 / 255.0f), 8), 2000) << "the gauge's x2 zone";
  EXPECT_TRUE(view->gaugeArrow->IsRotating());
  EXPECT_GT(view->currentLevelEarnedCoins(), 0);
  // Read after the screen has opened, so only what the tap adds is measured. The plain button must
  // add the level's coins once, whatever the turning gauge points at.
  const int before = root->GameDataSerializationMgr->NumEarnedCoins();
  Tap(view->btnGetCoin.get());
  EXPECT_EQ(root->GameDataSerializationMgr->NumEarnedCoins(), before + view->currentLevelEarnedCoins());
}

TEST_F(ResultScreensRender, TheUnlockScreenDrawsTheAddOnModelInItsPreview) {
  if (!platform_) return;
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  // Switched on before the state change, so the screen opens with the setting already in place.
  root->GameConfigMgr->SetEnablePlayerAssemble(true);
  Screens()->ChangeState(IngameViewStates::RewardGet);
  auto* view = dynamic_cast<Korvane::RewardGetView*>(Screens()->rewardGetView.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Until([&] { return view->btnClaim->gameObject().activeInHierarchy(); }, 3));
  engine::RawImage* preview = view->visual.rawImgUnlockProgressVehicle.get();
  ASSERT_TRUE(preview->gameObject().activeInHierarchy());
  ASSERT_NE(view->visual.item(), nullptr) << "the add-on's model";
  EXPECT_NE(preview->texture, nullptr);
  // One more frame with the model present, so that the preview's texture holds it when the picture
  // is taken.
  Frame();
  std::vector<std::uint8_t> picture = ShootAs("reward_get");
  EXPECT_TRUE(Orange(At(picture, *view->btnClaim))) << "the claim button";
  // The model in the middle of the preview, the preview camera's sky around it.
  const engine::Color32 model = At(picture, *preview), sky = At(picture, *preview, -70);
  // The sum of the three channel differences, so a change of hue counts as much as one of
  // brightness: (200, 120, 60) against (150, 190, 220) gives 50 + 70 + 160 = 280. An empty preview
  // would show nearly the same colour at both points. The sky is read 70 pixels above the centre.
  EXPECT_GT(std::abs(model.r - sky.r) + std::abs(model.g - sky.g) + std::abs(model.b - sky.b), 60)
      << int(model.r) << "," << int(model.g) << "," << int(model.b);
  EXPECT_EQ(view->visual.txtUnlockProgressBar->text().back(), '%');
  Tap(view->btnGiveup.get());
  EXPECT_EQ(Screens()->CurrentState(), IngameViewStates::Victory);
}

TEST_F(ResultScreensRender, TheFirstFailureScreenOffersOnlyTheRetryFirstAndTheTankLater) {
  if (!platform_) return;
  Screens()->ChangeState(IngameViewStates::FirstFailed);
  auto* view = dynamic_cast<Korvane::FirstFailedView*>(Screens()->firstFailedView.get());
  ASSERT_NE(view, nullptr);
  Frame();
  EXPECT_FALSE(view->btnGetTank->gameObject().activeInHierarchy());
  std::vector<std::uint8_t> picture = ShootAs("failed_first");
  const engine::Color32 retry = At(picture, *view->btnRetry);
  // Mostly blue with little red. Only one frame has run since the state change, so a button still
  // fading in would fail here.
  EXPECT_TRUE(retry.b > 150 && retry.r < 150) << "the retry button, opaque at once";

  // A later level with the free tank used: the advert offer, the retry two seconds later.
  Screens()->ChangeState(IngameViewStates::HideAll);
  // The level and the used tank are both set before FirstFailed is entered again. HideAll comes in
  // between so that this is a real change of state and the screen is set up anew.
  Korvane::IngameManager::Instance()->CurrentLevel = 3;
  Korvane::KorvaneGameCommercializationManager::Instance()->GameDataSerializationMgr->LifetimeDataCollector.SavedItemTankUsed = 1;
  Screens()->ChangeState(IngameViewStates::FirstFailed);
  Until([&] { return view->btnRetry->gameObject().activeInHierarchy(); }, 3);
  picture = ShootAs("failed_first_offer");
  EXPECT_TRUE(Orange(At(picture, *view->btnGetTank, 22))) << "the tank offer";
  EXPECT_TRUE(view->imgGetTankAd->activeInHierarchy());
}

}  // namespace
