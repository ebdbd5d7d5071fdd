// The level road through the message bridge: a Chapter load, an unload and a reload with their
// events in order, the StartupNull load, and the sound endings of refused and failed loads.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/flow/GameInput.h"
#include "core/kit/IFastEventListener.h"
#include "engine/testing/LogCapture.h"
#include "spine_support.h"

namespace {

using engine::testing::LogCapture;
using Korvane::GameInput;
using Korvane::GameManager;
using Korvane::SpawnManager;
using Load = Korvane::GameManager::Load;
using ::testing::ElementsAre;

std::string LoadName(Load load) {
  switch (load) {
    case Load::Startup: return "Startup";
    case Load::Respawn: return "Respawn";
    case Load::Chapter: return "Chapter";
    case Load::StartupNull: return "StartupNull";
  }
  return "?";
}

// Writes every spine event into one journal; unsubscribes when it goes.
class Journal : public Korvane::IFastEventListener {
 public:
  explicit Journal(Korvane::IngameManager* ingame) {
    started_ = GameManager::loadStarted.Add([this](Load l, auto) { lines.push_back("loadStarted " + LoadName(l)); });
    spawned_ = SpawnManager::mainCharacterSpawned.Add([this] { lines.push_back("spawned"); });
    progress_ = GameManager::loadProgress.Add([this](Load, float) {
      if (lines.empty() || lines.back() != "progress") lines.push_back("progress");
    });
    finished_ = GameManager::loadFinished.Add([this, ingame](Load l, auto) {
      GameManager* gm = GameManager::instance();
      lines.push_back("loadFinished " + LoadName(l) + (gm->state == GameManager::State::Playing ? " playing" : "") +
                      " level " + std::to_string(ingame->CurrentLevel));
    });
    unloaded_ = GameManager::unLoadFinished.Add([this] { lines.push_back("unLoadFinished"); });
    resume_ = GameInput::inputResume.Add([this] { ++inputResumes; });
    GameManager::scenesLoaded.Register(*this, scenesLoadedHandle_);
  }
  ~Journal() override {
    GameManager::loadStarted.Remove(started_);
    SpawnManager::mainCharacterSpawned.Remove(spawned_);
    GameManager::loadProgress.Remove(progress_);
    GameManager::loadFinished.Remove(finished_);
    GameManager::unLoadFinished.Remove(unloaded_);
    GameInput::inputResume.Remove(resume_);
    GameManager::scenesLoaded.Unregister(scenesLoadedHandle_);
  }
  void OnFastEvent(Korvane::FastEvent&) override { lines.push_back("scenesLoaded"); }

  std::vector<std::string> lines;
  int inputResumes = 0;

 private:
  int started_ = 0, spawned_ = 0, progress_ = 0, finished_ = 0, unloaded_ = 0, resume_ = 0;
  int scenesLoadedHandle_ = -1;
};

class SpineLevel : public spinetest::SpineWorld {
 protected:
  // What the scene-change manager does: clear its flag, ask the bridge, wait for the flag.
  void LoadThroughBridge(int level) {
    change->loadIngameFinished = false;
    ui->HandleLoadLevel(level, 0);
    ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  }
  void UnloadThroughBridge() {
    change->unLoadIngameFinished = false;
    ui->HandleUnloadLevel();
    ASSERT_TRUE(StepUntil([this] { return change->unLoadIngameFinished; }));
  }

  Journal journal{ingame};
};

TEST_F(SpineLevel, LoadUnloadAndReloadThroughTheBridgeRaiseTheirEventsInOrder) {
  LoadThroughBridge(0);
  EXPECT_TRUE(LevelLoaded("Level_A"));
  EXPECT_EQ(gm->currentLoadedScene, "Level_A");
  ASSERT_NE(Korvane::GamePlayLogic::Instance(), nullptr);

  UnloadThroughBridge();
  EXPECT_FALSE(LevelLoaded("Level_A"));
  EXPECT_EQ(Korvane::GamePlayLogic::Instance(), nullptr);
  EXPECT_EQ(gm->state, GameManager::State::Playing) << "unloading leaves the state alone";

  LoadThroughBridge(1);
  EXPECT_TRUE(LevelLoaded("Level_B"));
  EXPECT_EQ(Save().SavedLevelIndex, 1);
  EXPECT_EQ(gm->loadCount, 2);

  // Progress lines are optional: the parse may finish before the first poll.
  std::vector<std::string> lines;
  for (const auto& l : journal.lines)
    if (l != "progress") lines.push_back(l);
  EXPECT_THAT(lines, ElementsAre("loadStarted Chapter", "spawned", "scenesLoaded", "loadFinished Chapter playing level 0",
                                 "unLoadFinished",
                                 "loadStarted Chapter", "spawned", "scenesLoaded", "loadFinished Chapter playing level 1"));
  // Input is switched on at each request and at each finished load.
  EXPECT_EQ(journal.inputResumes, 5);
}

TEST_F(SpineLevel, ProgressComesBetweenTheSpawnAndScenesLoaded) {
  change->loadIngameProgress = -1;
  ui->HandleLoadLevel(0, 0);
  // No parse wait: the load stays in flight over a few polls.
  runner.Frames(3);
  ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  auto at = [&](const std::string& s) {
    return std::find(journal.lines.begin(), journal.lines.end(), s) - journal.lines.begin();
  };
  if (at("progress") < static_cast<long>(journal.lines.size())) {
    EXPECT_LT(at("spawned"), at("progress"));
    EXPECT_LT(at("progress"), at("scenesLoaded"));
    EXPECT_GE(change->loadIngameProgress, 0.0f);
  }
  EXPECT_LT(at("scenesLoaded"), at("loadFinished Chapter playing level 0"));
}

TEST_F(SpineLevel, StartupNullLoadsNothingButStillFinishes) {
  gm->StartSceneLoad(Load::StartupNull, Korvane::SavepointManager::SavepointIndex::Start);
  ASSERT_TRUE(StepUntil([this] { return !gm->IsLoadInFlight(); }));
  EXPECT_THAT(journal.lines, ElementsAre("loadStarted StartupNull", "scenesLoaded", "loadFinished StartupNull playing level 0"));
  EXPECT_EQ(gm->state, GameManager::State::Playing);
  EXPECT_EQ(gm->loadCount, 1);
  EXPECT_TRUE(gm->currentLoadedScene.empty());
  // The UI event goes out, but neither input nor the scene-change flag hears of it.
  EXPECT_EQ(journal.inputResumes, 0);
  EXPECT_FALSE(change->loadIngameFinished);
}

TEST_F(SpineLevel, ASecondLoadWhileOneRunsIsRefused) {
  LogCapture cap;
  ui->HandleLoadLevel(0, 0);
  ui->HandleLoadLevel(1, 0);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "a load is already running"));
  ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  runner.Frames(5);
  EXPECT_EQ(gm->loadCount, 1);
  EXPECT_TRUE(LevelLoaded("Level_A"));
  EXPECT_FALSE(LevelLoaded("Level_B"));
  // Once it has finished, the next request is taken.
  LoadThroughBridge(1);
  EXPECT_TRUE(LevelLoaded("Level_B"));
}

TEST_F(SpineLevel, AnUnknownLevelSceneEndsTheRoadInsteadOfHanging) {
  LogCapture cap;
  SetLevels({{"Level_A", "NoSuchLevel"}});
  LoadThroughBridge(1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "did not load"));
  EXPECT_TRUE(gm->LastLoadFailed());
  EXPECT_TRUE(gm->currentLoadedScene.empty());
  EXPECT_EQ(gm->state, GameManager::State::Playing);
  EXPECT_EQ(journal.lines.back(), "loadFinished Chapter playing level 1");
  // Unloading the level that never came still reports its end.
  UnloadThroughBridge();
  // And the next level loads as usual.
  LoadThroughBridge(0);
  EXPECT_FALSE(gm->LastLoadFailed());
  EXPECT_TRUE(LevelLoaded("Level_A"));
}

TEST_F(SpineLevel, ALevelWithoutASceneNameFailsTheSameWay) {
  LogCapture cap;
  SetLevels({});
  LoadThroughBridge(0);
  EXPECT_TRUE(gm->LastLoadFailed());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no scene name for level 0"));
}

}  // namespace
