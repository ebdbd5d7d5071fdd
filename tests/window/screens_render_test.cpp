// The home screen, the settings popup and the playing screen as drawn in the window after a
// first launch: every button is drawn where it takes taps, and a tap there does its job.
// GIANTS_SAVE_SHOTS=<folder> keeps the pictures for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "WindowFixture.h"
#include "core/flow/LoadingViewController.h"
#include "core/flow/ViewManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/ui/Slider.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/GiantDestroyProgressionBar.h"
#include "screens/GiantDestroyStarProgressionBar.h"
#include "play/PointerListener.h"
#include "screens/HomeButton.h"
#include "screens/IngameViewManager.h"
#include "screens/MainView.h"
#include "screens/PlayingView.h"
#include "screens/SettingsPopupSubView.h"
#include "sdk/UILaunchAgreement.h"

namespace {

// Starts the game in a hidden first-launch state and offers the helpers for one long walk from
// home through settings to play. The central one is ExpectDrawnAtItsHitArea, which compares a
// widget's drawn pixels with the rectangle that takes its taps.
class ScreensRenderTest : public WindowTest {
 protected:
  // Only prepares folders and network state. The launch itself is left to FirstLaunchToHome, whose
  // result the test asserts.
  void SetUp() override {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::Application::SetPersistentDataPath(data_.string());
    engine::PlayerPrefs::SetDirectory(data_);
    engine::Application::ForceInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    WindowTest::SetUp();
  }
  void TearDown() override {
    // Saved while the runtime is still up, before the base class takes it down.
    engine::PlayerPrefs::Save();
    WindowTest::TearDown();
  }

  void Frame() {
    engine::SceneManager::WaitForParses();
    runner_.Frame();
  }
  // The limit is in frames here, so 600 stands for ten seconds at 60 frames a second.
  bool Until(const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  // Accepts null, so widgets that do not exist yet simply count as not shown.
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  Korvane::IngameViewManager* Screens() const { return Korvane::ViewManager::Instance()->IngameViewManager(); }
  Korvane::MainView* Home() const { return Screens()->mainView.get(); }

  // Walks the agreement, the play button and the loading screen in that order, and returns false
  // at the first step that does not appear in time.
  bool FirstLaunchToHome() {
    if (!engine::SceneManager::LoadFirstScene()) return false;
    auto loading = [] { return Korvane::ViewManager::Instance() ? Korvane::ViewManager::Instance()->LoadingViewController() : nullptr; };
    if (!Until([&] { return loading() && Shown(loading()->launchAgreement->btnOK.get()); }, 600)) return false;
    Tap(loading()->launchAgreement->btnOK.get());
    if (!Until([&] { return Shown(loading()->btnPlay.get()); }, 600)) return false;
    Tap(loading()->btnPlay.get());
    // Home can be active while the loading screen still lies over it, so the wait also needs that
    // screen gone.
    return Until([&] { return Shown(Home()) && !loading()->gameObject().activeInHierarchy(); }, 1800);
  }
  void Tap(const engine::Component* widget) {
    input_.TapOn(*widget->gameObject().GetComponent<engine::RectTransform>());
  }

  std::vector<std::uint8_t> ShootAs(const char* name) {
    std::vector<std::uint8_t> picture = Shoot();
    if (const char* folder = std::getenv("GIANTS_SAVE_SHOTS"))
      engine::PngFile::Save(std::string(folder) + "/" + name + ".png", picture, 540, 960);
    return picture;
  }

  // The widget's pixels differ from a shot without it inside its hit rectangle, and hardly at
  // all in a band around it: it is drawn where it takes taps.
  void ExpectDrawnAtItsHitArea(engine::Component* widget, const char* name, bool tappable = true) {
    SCOPED_TRACE(name);
    auto* rect = widget->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Two pictures with no game frame run between them here, so the widget's absence should be the
    // only difference. It is switched on again at once, since the raycast further down needs it
    // active.
    std::vector<std::uint8_t> with = Shoot();
    widget->gameObject().SetActive(false);
    std::vector<std::uint8_t> without = Shoot();
    widget->gameObject().SetActive(true);
    const engine::Rect r = rect->worldRect();
    const int band = 12;
    int inside = 0, insideChanged = 0, around = 0, aroundChanged = 0;
    // Walks the rectangle plus 12 pixels on each side, clipped to the window so that the index
    // stays inside the picture. y counts from the bottom, as in worldRect.
    for (int y = std::max(0, static_cast<int>(r.yMin()) - band); y < std::min(960, static_cast<int>(r.yMax()) + band); ++y)
      for (int x = std::max(0, static_cast<int>(r.xMin()) - band); x < std::min(540, static_cast<int>(r.xMax()) + band); ++x) {
        const size_t i = (static_cast<size_t>(959 - y) * 540 + static_cast<size_t>(x)) * 4;
        // Small differences are ignored: 8 + 8 + 8 = 24 is no change, 10 + 10 + 5 = 25 is one.
        const bool changed = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                                 std::abs(with[i + 2] - without[i + 2]) > 24;
        // The edge itself counts neither way, because smoothed borders may spill a pixel. For a
        // rectangle from x 100 to 200, columns 101 to 198 are inside, 99, 100, 199 and 200 are
        // skipped, and the band starts beyond them.
        const bool in = x >= r.xMin() + 1 && x < r.xMax() - 1 && y >= r.yMin() + 1 && y < r.yMax() - 1;
        const bool near = x >= r.xMin() - 1 && x < r.xMax() + 1 && y >= r.yMin() - 1 && y < r.yMax() + 1;
        if (in) {
          ++inside;
          insideChanged += changed;
        } else if (!near) {
          ++around;
          aroundChanged += changed;
        }
      }
    // Fails for a rectangle that is empty or wholly off the window, where the shares below would
    // mean nothing.
    ASSERT_GT(inside, 0);
    // A third is enough, since rounded corners and see-through parts leave pixels unchanged.
    // Outside, about one in fifty is allowed: of 5000 band pixels at most 100 may differ.
    EXPECT_GT(insideChanged, inside / 3) << "drawn inside its rectangle";
    EXPECT_LT(aroundChanged, around / 50 + 1) << "nothing of it drawn outside";
    // Hints and bars only show something, so for them the check ends with the drawing.
    if (!tappable) return;
    // The centre of the rectangle reaches the widget first.
    std::vector<engine::RaycastResult> hits = engine::EventSystem::current().RaycastAll(r.center());
    ASSERT_FALSE(hits.empty());
    // Puts the topmost hit first: the higher sorting order wins, and depth decides only between
    // equals. Order 2 at depth 1 comes before order 1 at depth 9.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
      return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
    });
    const engine::Transform* hit = &hits.front().gameObject->transform();
    bool under = false;
    // The hit may be a child such as the button's label, so the parents are climbed and finding
    // the widget anywhere on the way counts.
    for (; hit; hit = hit->parent()) under = under || hit == &widget->transform();
    EXPECT_TRUE(under) << "a tap at its centre reaches it";
  }

  std::filesystem::path data_ = TestTempDir("screens_render");
  engine::testing::ScriptedInput input_{runner_};
};

TEST_F(ScreensRenderTest, HomeSettingsAndPlayingButtonsAreDrawnWhereTheyTakeTaps) {
  if (!platform_) return;
  ASSERT_TRUE(FirstLaunchToHome());
  Korvane::MainView* home = Home();
  ShootAs("home");
  ExpectDrawnAtItsHitArea(home->btnSettings.get(), "settings button");
  // Not tappable itself: the tap that starts the game goes to pointerEnterGame below.
  ExpectDrawnAtItsHitArea(home->goTap2Play->GetComponent<engine::RectTransform>(), "start hint", false);

  // Later levels show the upgrade, helper and garage buttons as well.
  Korvane::IngameManager::Instance()->CurrentLevel = 3;
  // Going through HideAll makes Main set itself up again for the new level. The garage button is
  // switched on by hand, and once more afterwards in case that set-up hides it.
  home->btnEnterGarage->gameObject().SetActive(true);
  Screens()->ChangeState(Korvane::IngameViewStates::HideAll);
  Screens()->ChangeState(Korvane::IngameViewStates::Main);
  home->btnEnterGarage->gameObject().SetActive(true);
  ShootAs("home_level4");
  // The tappable part is the Button on btnRoot, not the HomeButton component, so its rectangle is
  // the one measured.
  for (Korvane::HomeButton* b : {home->btnStrengthUpgrade.get(), home->btnSpeedUpgrade.get(), home->btnBalanceUpgrade.get(),
                                 home->btnTank.get(), home->btnPlane.get()})
    ExpectDrawnAtItsHitArea(b->btnRoot->GetComponent<engine::Button>(), b->gameObject().name().c_str());
  ExpectDrawnAtItsHitArea(home->btnEnterGarage.get(), "garage button");

  Tap(home->btnSettings.get());
  Korvane::SettingsPopupSubView* settings = home->subviewSettings.get();
  ASSERT_TRUE(Shown(settings));
  ShootAs("settings");
  // The element type is spelled out because buttons and toggles are different pointer types and
  // none could be deduced.
  for (engine::Component* w : std::initializer_list<engine::Component*>{
           settings->btnClose.get(), settings->toggleAudio.get(), settings->toggleVibration.get(),
           settings->btnPrivacyPolicy.get(), settings->btnUELA.get(), settings->btnClear.get(),
           settings->btnComplaint.get()})
    ExpectDrawnAtItsHitArea(w, w->gameObject().name().c_str());
  Tap(settings->toggleAudio.get());
  EXPECT_FALSE(settings->toggleAudio->isOn());
  ShootAs("settings_sound_off");
  Tap(settings->btnClose.get());
  EXPECT_FALSE(Shown(settings));

  Tap(home->pointerEnterGame.get());
  ASSERT_EQ(Screens()->CurrentState(), Korvane::IngameViewStates::Playing);
  Korvane::PlayingView* playing = Screens()->playingView.get();
  ShootAs("playing");
  ExpectDrawnAtItsHitArea(playing->btnRestartLevel.get(), "restart button");
  // Settings decide which of the two bars is on, so the active one is measured.
  engine::GameObject* bar = playing->goGiantProgressGroup->activeSelf() ? playing->goGiantProgressGroup.get()
                                                                      : playing->goGiantProgressStarGroup.get();
  ExpectDrawnAtItsHitArea(bar->GetComponent<engine::RectTransform>(), "destruction bar", false);

  // The bars as the giant loses blocks: the fill grows from the left, the stars light up.
  Korvane::GamePlayLogic* logic = Korvane::GamePlayLogic::Instance();
  ASSERT_TRUE(logic && logic->Giant && logic->Giant->ConditionMgr());
  Korvane::BlockDestructionConditionManager* giant = logic->Giant->ConditionMgr();
  // Gives the red share of the slider's middle row, leaving out 6 pixels at each end where the
  // frame may be. A slider 212 wide has 200 columns tested; 150 red ones give 0.75.
  auto filled = [&](const std::vector<std::uint8_t>& picture, const engine::Slider* slider) {
    const engine::Rect r = slider->GetComponent<engine::RectTransform>()->worldRect();
    int red = 0;
    const int y = static_cast<int>(r.center().y);
    for (int x = static_cast<int>(r.xMin()) + 6; x < static_cast<int>(r.xMax()) - 6; ++x) {
      const size_t i = (static_cast<size_t>(959 - y) * 540 + static_cast<size_t>(x)) * 4;
      red += picture[i] > 150 && picture[i + 1] < 120 && picture[i + 2] < 110;
    }
    return static_cast<float>(red) / (r.width - 12);
  };
  // With the weakness setting off the plain bar is in use. The state is left and entered again so
  // that the playing screen picks the setting up.
  Korvane::KorvaneGameCommercializationManager::Instance()->GameConfigMgr->SetEnableStandardWeakness(false);
  Screens()->ChangeState(Korvane::IngameViewStates::HideAll);
  Screens()->ChangeState(Korvane::IngameViewStates::Playing);
  engine::Slider* plain = playing->giantDestroyProgressionBar->SliderGiantDestroyProgression.get();
  EXPECT_LT(filled(Shoot(), plain), 0.05f);
  // The drawn fill is compared with the slider's own value, not with a fixed half, so this checks
  // the drawing and not the progress formula. At a value of 0.5, anything from 0.42 to 0.58
  // passes.
  giant->OnBlockCountRemove(giant->targetBlockCount / 2, 0);
  EXPECT_NEAR(filled(ShootAs("playing_half"), plain), plain->value(), 0.08f);

  Korvane::KorvaneGameCommercializationManager::Instance()->GameConfigMgr->SetEnableStandardWeakness(true);
  Screens()->ChangeState(Korvane::IngameViewStates::HideAll);
  Screens()->ChangeState(Korvane::IngameViewStates::Playing);
  // 3 of 4 gives the expected fill of 0.75. Writing the fields directly tells nobody, so the
  // action is invoked by hand to make the bar refresh.
  giant->targetBlockCountWeakness = 4;
  giant->currentRemoveBlockCountWeakness = 3;
  giant->ActionBlockCountRemove.Invoke();
  std::vector<std::uint8_t> stars = ShootAs("playing_stars");
  engine::Slider* starBar = playing->giantDestroyStarProgressionBar->SliderGiantDestroyStarProgression.get();
  EXPECT_NEAR(filled(stars, starBar), 0.75f, 0.12f);
  // A star is lit by hiding its background: at three quarters the second is lit and the third is
  // not yet.
  EXPECT_FALSE(playing->giantDestroyStarProgressionBar->goStar2BG->activeSelf());
  EXPECT_TRUE(playing->giantDestroyStarProgressionBar->goStar3BG->activeSelf());
}

}  // namespace
