// Boot sequence: the boot scene loads "Hub", then the master scene with its activation held two
// frames; the persistent managers and the title overlay survive. Also the prewarm dependency.

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/flow/BootLoader.h"
#include "core/flow/GameEventManager.h"
#include "core/flow/GameManager.h"
#include "core/kit/IPreAwake.h"
#include "core/flow/Prewarm.h"
#include "core/flow/TitleManager.h"
#include "core/flow/UICommunicationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

namespace {

using engine::SceneManager;
using Korvane::BootLoader;
using Korvane::GameManager;

// Drives the real boot scenes from the resources directory, so these tests depend on the scene
// files there as well as on the code.
class SpineBoot : public ::testing::Test {
 protected:
  SpineBoot() { engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR); }
  void Frame() {
    // Waiting for the scene parses first keeps the frame counts below independent of how fast the
    // parsing runs.
    SceneManager::WaitForParses();
    runner.Frame();
  }
  engine::testing::Runner runner;
};

TEST_F(SpineBoot, HubFirstThenTheMasterSceneReleasedTwoFramesAfterItsLoadStarted) {
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  EXPECT_EQ(engine::QualitySettings::maxQueuedFrames(), -1);
  Frame();  // the boot routine starts: "Hub" at once, the master load held
  ASSERT_TRUE(BootLoader::instance);
  ASSERT_TRUE(BootLoader::instance->loadLevelAsync);
  // Copied out of the loader, which disappears with the boot scene once the master scene takes
  // over.
  engine::AsyncOperation master = *BootLoader::instance->loadLevelAsync;
  EXPECT_TRUE(SceneManager::GetSceneByName("Hub").isLoaded());
  EXPECT_FALSE(master.allowSceneActivation());
  Frame();
  EXPECT_FALSE(master.allowSceneActivation());
  EXPECT_EQ(GameManager::instance(), nullptr);
  Frame();  // two frames after the load began
  EXPECT_TRUE(master.allowSceneActivation());
  // Activation may take a few more frames. The bound makes a stuck boot fail at the assertion
  // below instead of looping forever.
  for (int i = 0; i < 5 && !GameManager::instance(); ++i) Frame();

  ASSERT_NE(GameManager::instance(), nullptr);
  EXPECT_FALSE(BootLoader::instance) << "the single-mode master load replaced the boot scene";
  EXPECT_FALSE(SceneManager::GetSceneByName("Hub").isLoaded());
  EXPECT_NE(Korvane::TitleManager::instance(), nullptr) << "the overlay from Hub is kept";
  EXPECT_TRUE(GameManager::IsMasterScene());
  EXPECT_TRUE(Korvane::UICommunicationManager::IsMainSceneReady());
  // The commercialization manager finishes its start-up over some frames, so it is given five
  // before it is asked.
  for (int i = 0; i < 5; ++i) Frame();
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsInitFinished());
  EXPECT_EQ(Korvane::GameEventManager::Layers(), Korvane::GameEventManager::Focus | Korvane::GameEventManager::Game);
}

TEST_F(SpineBoot, AMissingMasterSceneNameIsLogged) {
  engine::testing::LogCapture cap;
  auto* boot = engine::GameObject::Create("Boot")->AddComponent<BootLoader>();
  // Called directly on a loader that has no scene name set: the error is logged and no load
  // operation is stored.
  boot->StartLoadLevel();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no master scene name"));
  EXPECT_FALSE(boot->loadLevelAsync);
}

// A scripted work item for Prewarm. PreAwake answers true when the item is done: with answersFalse
// at 2, calls 1 and 2 answer false and call 3 answers true. The count and the clock move before
// the throw, so a throwing call is counted too.
struct Preparer : engine::Component, Korvane::IPreAwake {
  int answersFalse = 0;
  bool throws = false;
  int calls = 0;
  engine::ManualClock* clock = nullptr;  // when set, each call takes this long
  double cost = 0;
  bool PreAwake(int) override {
    ++calls;
    if (clock) clock->Advance(cost);
    if (throws) throw std::runtime_error("broken");
    return calls > answersFalse;
  }
};

TEST(SpinePrewarm, HoldsTheStartUpUntilItsWorkIsDone) {
  engine::testing::Runner runner;
  // The list is static, so entries left by an earlier test would spoil the count of one below.
  GameManager::dependencyList.clear();
  auto* obj = engine::GameObject::Create("Prewarm");
  auto* prewarm = obj->AddComponent<Korvane::Prewarm>();
  EXPECT_FALSE(prewarm->IsReady());
  EXPECT_EQ(GameManager::dependencyList.size(), 1u);
  runner.Frames(2);
  EXPECT_TRUE(obj->activeSelf()) << "two frames are skipped";
  runner.Frame();
  EXPECT_FALSE(obj->activeSelf()) << "with nothing to do it ends on its third frame";
  EXPECT_TRUE(GameManager::dependencyList.empty());
}

TEST(SpinePrewarm, PreparesLastEntryFirstAndGivesUpOnThrowsAndEndlessAnswers) {
  engine::testing::Runner runner;
  engine::testing::LogCapture cap;
  auto* obj = engine::GameObject::Create("Prewarm");
  auto* prewarm = obj->AddComponent<Korvane::Prewarm>();
  auto* broken = engine::GameObject::Create("Broken")->AddComponent<Preparer>();
  broken->throws = true;
  auto* endless = engine::GameObject::Create("Endless")->AddComponent<Preparer>();
  // Far more false answers than Prewarm will ask for, so only its own call limit can end this
  // entry.
  endless->answersFalse = 1 << 30;
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->SetActive(false);
  // The list is worked from its end: broken comes first, and its throw must not keep endless from
  // its turn.
  prewarm->preAwake = {endless, broken};
  prewarm->roots = {hidden};
  // With no frames to skip, Update can be called directly. The loop ends when Prewarm switches its
  // object off, which relies on it giving up on the endless entry.
  prewarm->skipSteps = 0;
  while (obj->activeSelf()) prewarm->Update();
  EXPECT_EQ(broken->calls, 1) << "a throwing entry counts as prepared";
  EXPECT_EQ(endless->calls, Korvane::Prewarm::MaxCallCount + 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "callcount exceeded"));
  // The inactive root was switched on as part of the preparation.
  EXPECT_TRUE(hidden->activeSelf());
}

// The budget is measured on the clock as it moves during the frame's work.
TEST(SpinePrewarm, SpreadsSlowStepsOverFramesWithinItsBudget) {
  engine::testing::Runner runner;
  auto* obj = engine::GameObject::Create("Prewarm");
  auto* prewarm = obj->AddComponent<Korvane::Prewarm>();
  auto* slow = engine::GameObject::Create("Slow")->AddComponent<Preparer>();
  // More false answers than the test will make calls, so each frame ends because of time and not
  // because the work is done.
  slow->answersFalse = 100;
  slow->clock = &runner.clock();
  slow->cost = 0.011;  // 11 ms a call, budget 50 ms, half 25 ms
  prewarm->preAwake = {slow};
  // The first two frames are skipped, so all five calls fall in the third: after four calls 44 ms
  // are used, still under 50, and the fifth brings 55 ms.
  runner.Frames(3);
  EXPECT_EQ(slow->calls, 5) << "the frame ends once the 50 ms budget is used";
  runner.Frame();
  EXPECT_EQ(slow->calls, 10);
  slow->cost = 0.030;  // one step over half the budget ends the frame at once
  runner.Frame();
  // 30 ms is still within the 50 ms budget but above the 25 ms half, so the frame stops after one
  // call instead of making a second.
  EXPECT_EQ(slow->calls, 11);
}

}  // namespace
