// The title overlay's fades, events and suspension, the companion text, and the game event
// manager's layers that drive them.

#include <gtest/gtest.h>

#include "core/kit/DynamicText.h"
#include "core/flow/GameEventManager.h"
#include "core/flow/GameManager.h"
#include "core/kit/RZUtilities.h"
#include "core/kit/RuntimeCallbacks.h"
#include "core/flow/TitleManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Runner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

namespace {

using Korvane::GameEventManager;
using Korvane::GameManager;
using Korvane::TitleManager;
using State = Korvane::TitleManager::State;

class SpineTitle : public ::testing::Test {
 protected:
  // The title sits under a separate overlay object, the same shape the second-overlay test builds.
  // The loading text is assigned before the first frame, so the manager already has it when it
  // starts.
  SpineTitle() {
    auto* overlay = engine::GameObject::Create("Overlay");
    auto* title = engine::GameObject::Create("Title");
    title->transform().SetParent(&overlay->transform(), false);
    canvas = title->AddComponent<engine::Canvas>();
    title->AddComponent<engine::CanvasScaler>();
    group = title->AddComponent<engine::CanvasGroup>();
    tm = title->AddComponent<TitleManager>();
    loadingText = engine::GameObject::Create("LoadingText")->AddComponent<engine::CanvasGroup>();
    tm->loadingCanvasGroup = loadingText;
    // The events are static and the lambdas capture this fixture, so the handles are kept for
    // removal in the destructor.
    visibleHandle = TitleManager::visible.Add([this] { ++visibles; });
    hiddenHandle = TitleManager::hidden.Add([this] { ++hiddens; });
    runner.Frame(dt);  // the overlay starts
  }
  ~SpineTitle() override {
    // Left registered, the lambda would run in a later test with a pointer to a destroyed fixture.
    TitleManager::visible.Remove(visibleHandle);
    TitleManager::hidden.Remove(hiddenHandle);
  }
  void Frames(int n) { runner.Frames(n, dt); }

  // One frame is a hundredth of a second, so frame counts read directly as time: 12 frames are
  // 0.12 s.
  static constexpr double dt = 0.01;
  engine::testing::Runner runner;
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::CanvasGroup* loadingText = nullptr;
  TitleManager* tm = nullptr;
  int visibles = 0, hiddens = 0;
  int visibleHandle = 0, hiddenHandle = 0;
};

// Brackets the timeline instead of fixing each value. The title is unfinished at 0.09 s and full
// at 0.12 s. The text has barely begun by then, is still rising at 0.20 s and is full at 0.24 s.
TEST_F(SpineTitle, LoadingFadesInTitleFirstThenTextAfterAPause) {
  TitleManager::FadeIn();
  EXPECT_EQ(visibles, 1);
  Frames(9);
  EXPECT_LT(tm->loadingTitleAlpha, 1.0f);
  EXPECT_EQ(tm->loadingTextAlpha, 0.0f);
  Frames(3);  // 0.12 s: title done, the pause just over
  // Compared exactly, because a finished fade must land on 1 and not merely come close.
  EXPECT_EQ(tm->loadingTitleAlpha, 1.0f);
  EXPECT_LT(tm->loadingTextAlpha, 0.15f);
  Frames(8);  // 0.20 s
  EXPECT_LT(tm->loadingTextAlpha, 1.0f);
  Frames(4);  // 0.24 s
  EXPECT_EQ(tm->loadingTextAlpha, 1.0f);
  EXPECT_EQ(tm->loadingState, State::FadeIn) << "stays shown until told otherwise";
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(canvas->enabled());

  // A second fade-in while showing raises nothing and restarts from what is on screen.
  TitleManager::FadeIn();
  EXPECT_EQ(visibles, 1);
  // The timer restarts at its end, since the title is already fully visible. Starting from zero
  // would make it blink.
  EXPECT_EQ(tm->loadingTitleTimer.normalized(), 1.0f);
}

TEST_F(SpineTitle, FadeOutReachesHiddenAndRaisesHiddenOnce) {
  TitleManager::FadeIn();
  Frames(30);
  TitleManager::FadeOut();
  // At 0.10 s the fade-out is still running, and a title that is fading out counts as showing.
  Frames(10);
  EXPECT_TRUE(TitleManager::IsShowing());
  EXPECT_EQ(hiddens, 0);
  Frames(6);  // 0.16 s, past the 0.12 s of the fade-out
  EXPECT_FALSE(TitleManager::IsShowing());
  EXPECT_EQ(hiddens, 1);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_EQ(loadingText->alpha(), 0.0f);
}

// The loading title and the press-start prompt share one overlay. visible is raised when the first
// of them appears and hidden when nothing is left, so showing both and hiding both gives one event
// each.
TEST_F(SpineTitle, HideAllRaisesHiddenOnceAndOnlyWhenSomethingShowed) {
  TitleManager::HideAll();
  EXPECT_EQ(hiddens, 0);
  TitleManager::FadeIn();
  TitleManager::PressStartFadeIn();
  EXPECT_EQ(visibles, 1) << "the overlay as a whole became visible once";
  TitleManager::HideAll();
  EXPECT_EQ(hiddens, 1);
}

// Fading out the loading title only hands the overlay over to the waiting prompt. Something is
// still on screen, so hidden must not be raised.
TEST_F(SpineTitle, ALoadingFadeOutUnderAShowingPromptRaisesNoHidden) {
  TitleManager::FadeIn();
  TitleManager::PressStartFadeIn();
  Frames(30);
  EXPECT_EQ(tm->pressStartTitleAlpha, 0.0f) << "the prompt waits while loading shows";
  TitleManager::FadeOut();
  Frames(30);
  EXPECT_FALSE(TitleManager::IsShowing());
  EXPECT_TRUE(TitleManager::IsPressStartShowing());
  EXPECT_EQ(hiddens, 0);
}

TEST_F(SpineTitle, SuspensionFreezesTheFadesAndBlanksTheTitle) {
  TitleManager::FadeIn();
  // Stops at 0.05 s, in the middle of the title's fade, so both a jump and a reset would be
  // noticed.
  Frames(5);
  float title = tm->loadingTitleAlpha;
  TitleManager::Suspend();
  Frames(20);
  // The fade's own value is kept while the canvas and group go blank. Progress and what is
  // displayed are separate, which lets Resume carry on from the same point.
  EXPECT_EQ(tm->loadingTitleAlpha, title);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_EQ(group->alpha(), 0.0f);
  TitleManager::Resume();
  Frames(1);
  EXPECT_GT(tm->loadingTitleAlpha, title);
  EXPECT_TRUE(canvas->enabled());
}

// A single frame of 0.5 s counts as 0.2 s, so a one-second fade reaches 0.2. Without the limit it
// would jump to 0.5 after a long hitch.
TEST_F(SpineTitle, WithoutAPlayingGameALongFrameAdvancesAtMostAFifthOfASecond) {
  tm->loadingFadeInDurationTitle = 10;  // one second
  TitleManager::FadeIn();
  runner.Frame(0.5);
  EXPECT_NEAR(tm->loadingTitleAlpha, 0.2f, 1e-4f);
}

TEST_F(SpineTitle, ScenesLoadedFadesTheBackgroundOut) {
  auto* bg = engine::GameObject::Create("Background");
  // The fixture leaves the background fields alone. They are filled after the manager has started,
  // so the next frame has to pick them up.
  tm->BackgroundCanvas = bg->AddComponent<engine::Canvas>();
  tm->BackgroundCanvasGroup = bg->AddComponent<engine::CanvasGroup>();
  Frames(1);
  EXPECT_EQ(tm->backgroundAlpha, 1.0f);
  GameManager::scenesLoaded.Dispatch();
  // 0.30 s is within the background's fade and 0.55 s is past it, so this fade is much slower than
  // the title's.
  Frames(30);
  EXPECT_EQ(tm->backgroundState, State::FadeOut);
  EXPECT_GT(tm->BackgroundCanvasGroup->alpha(), 0.0f);
  Frames(25);  // 0.55 s
  EXPECT_EQ(tm->backgroundState, State::Hidden);
  EXPECT_FALSE(tm->BackgroundCanvas->enabled());
}

// The first overlay must stay the instance. The newcomer has to remove its whole root, because
// destroying just Title2 would leave an empty Overlay2 in the scene.
TEST_F(SpineTitle, ASecondOverlayRemovesItsOwnRoot) {
  auto* root = engine::GameObject::Create("Overlay2");
  auto* title = engine::GameObject::Create("Title2");
  title->transform().SetParent(&root->transform(), false);
  title->AddComponent<TitleManager>();
  Frames(1);
  EXPECT_EQ(TitleManager::instance(), tm);
  EXPECT_EQ(engine::GameObject::Find("Overlay2"), nullptr);
}

TEST(SpineDynamicText, StepsThroughItsTextsWhileVisible) {
  engine::testing::Runner runner;
  auto* obj = engine::GameObject::Create("Label");
  auto* group = obj->AddComponent<engine::CanvasGroup>();
  auto* text = obj->AddComponent<engine::Text>();
  auto* dyn = obj->AddComponent<Korvane::DynamicText>();
  dyn->texts = {"a", "b", "c"};
  runner.Frame(0.125);  // the first frame measures no time
  // Cleared so that the sums below start from zero. 0.125 is exact in binary, so 24 frames make
  // exactly 3 s and the check on the wrap back to "a" does not depend on rounding.
  dyn->time = 0;
  runner.Frames(12, 0.125);  // 1.5 s
  EXPECT_EQ(text->text(), "b");
  runner.Frames(12, 0.125);  // 3 s
  EXPECT_EQ(text->text(), "a");
  runner.Frames(8, 0.125);  // 4 s
  group->set_alpha(0.3f);  // between 0 and 0.5 the time holds
  runner.Frames(6, 0.125);
  EXPECT_EQ(text->text(), "b");
  group->set_alpha(0);
  // One frame at alpha 0 is enough to reset the sequence. The next visible frame shows the first
  // text again.
  runner.Frame(0.125);
  group->set_alpha(1);
  runner.Frame(0.125);
  EXPECT_EQ(text->text(), "a") << "hidden, it starts over";
}

class SpineLayers : public SpineTitle {
 protected:
  // Kept out of the constructor so a test can bring the overlay into some state before the event
  // manager starts.
  void AddManager() {
    auto* obj = engine::GameObject::Create("Events");
    obj->AddComponent<Korvane::RuntimeCallbacks>();
    events = obj->AddComponent<GameEventManager>();
    Frames(1);
  }
  GameEventManager* events = nullptr;
};

TEST_F(SpineLayers, StartAddsFocusAndGameAndTitleWhenTheOverlayShows) {
  AddManager();
  // The layers are a bit mask. 9 is Focus with Game, and Title adds 4, which makes the 13 in the
  // next test.
  EXPECT_EQ(GameEventManager::Layers(), 9);
  EXPECT_TRUE(events->IsReady());
  ASSERT_FALSE(GameManager::dependencyList.empty());
}

// The fade-in comes before the manager exists, so its visible event has already passed. The
// manager must ask at start whether the overlay is showing, and the hidden event can take Title
// away later.
TEST_F(SpineLayers, WithTheOverlayShowingTheLayersRead13) {
  TitleManager::FadeIn();
  AddManager();
  EXPECT_EQ(GameEventManager::Layers(), 13);
  EXPECT_TRUE(GameEventManager::IsTitleMenu());
  TitleManager::HideAll();
  EXPECT_EQ(GameEventManager::Layers(), 9) << "hidden removes Title";
}

TEST_F(SpineLayers, PauseTogglesOnlyFocus) {
  AddManager();
  // Menu is switched on so the test can tell removing Focus from clearing or restoring the whole
  // mask.
  events->EnableLayer(GameEventManager::Menu);
  runner.runtime().SendApplicationPause(true);
  EXPECT_EQ(GameEventManager::Layers(), GameEventManager::Game | GameEventManager::Menu);
  runner.runtime().SendApplicationPause(false);
  EXPECT_EQ(GameEventManager::Layers(), 9 | GameEventManager::Menu);
}

// Menu and message each hold the suspension. Closing the menu must not resume the overlay while
// the message is still up.
TEST_F(SpineLayers, MenuAndMessageKeepTheOverlaySuspendedUntilBothAreGone) {
  AddManager();
  events->MessageActivated();
  events->MenuOpened();
  EXPECT_TRUE(tm->isSuspended);
  events->MenuClosed();
  EXPECT_TRUE(tm->isSuspended);
  events->MessageDeactivated();
  EXPECT_FALSE(tm->isSuspended);
}

// No frame runs between these steps, so each state change happens within the event call itself. A
// Startup load goes through the fades, while a Chapter load hides the overlay at once.
TEST_F(SpineLayers, LoadStartsAndFinishesDriveTheOverlay) {
  AddManager();
  Korvane::RZUtilities::SafeExecute(GameManager::loadStarted, GameManager::Load::Startup,
                                    Korvane::Savepoint::CharacterType::Boy);
  EXPECT_EQ(tm->loadingState, State::FadeIn);
  Korvane::RZUtilities::SafeExecute(GameManager::loadFinished, GameManager::Load::Startup,
                                    Korvane::Savepoint::CharacterType::Boy);
  EXPECT_EQ(tm->loadingState, State::FadeOut);
  // Shown again first, so the Hidden below can only come from the Chapter load.
  TitleManager::FadeIn();
  Korvane::RZUtilities::SafeExecute(GameManager::loadStarted, GameManager::Load::Chapter,
                                    Korvane::Savepoint::CharacterType::Boy);
  EXPECT_EQ(tm->loadingState, State::Hidden);
}

TEST(SpineLayerQueries, PassiveMeansAHigherLayerIsInForce) {
  using L = GameEventManager::Layer;
  // Game is a higher bit than Title, so Title is passive although it is not set itself. In the
  // next line only Focus accompanies Title, and Focus is lower. The casts are needed because
  // combining the enumerators gives an int.
  EXPECT_TRUE(GameEventManager::IsLayerPassive(static_cast<L>(L::Focus | L::Game), L::Title));
  EXPECT_FALSE(GameEventManager::IsLayerPassive(static_cast<L>(L::Focus | L::Title), L::Title));
  EXPECT_TRUE(GameEventManager::IsLayerEnabled(static_cast<L>(L::Focus | L::Game), L::Game));
  EXPECT_FALSE(GameEventManager::IsLayerEnabled(L::Focus, L::Game));
  // This test has no fixture and creates no manager, so the static query must answer without an
  // instance.
  EXPECT_EQ(GameEventManager::Layers(), L::None) << "no instance";
}

}  // namespace
