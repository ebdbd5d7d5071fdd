// The level road through the message bridge: a Chapter load, an unload and a reload with their
// events in order, the StartupNull load, and the sound endings of refused and failed loads.

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/flow/GameInput.h"
#include "core/kit/IFastEventListener.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Time.h"
#include "engine/testing/LogCapture.h"
#include "spine_support.h"

namespace {

using engine::testing::LogCapture;
using Korvane::GameInput;
using Korvane::GameManager;
using Korvane::SpawnManager;
using Load = Korvane::GameManager::Load;
using ::testing::ElementsAre;

// Gives the journal readable load names; a value outside the enum becomes "?" instead of leaving
// the function without a result.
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
  // The subscriptions capture this on static events, so each handle is kept and given back in the
  // destructor. Without that, a later test would call into a dead journal.
  explicit Journal(Korvane::IngameManager* ingame) {
    started_ = GameManager::loadStarted.Add([this](Load l, auto) { lines.push_back("loadStarted " + LoadName(l)); });
    spawned_ = SpawnManager::mainCharacterSpawned.Add([this] { lines.push_back("spawned"); });
    progress_ = GameManager::loadProgress.Add([this](Load, float) {
      // Repeated progress reports in a row collapse into one line, since their number depends on
      // how many polls the load takes.
      if (lines.empty() || lines.back() != "progress") lines.push_back("progress");
    });
    finished_ = GameManager::loadFinished.Add([this, ingame](Load l, auto) {
      GameManager* gm = GameManager::instance();
      // State and level are read while the event is being raised, so "playing level 1" in a line
      // proves that both were already set when listeners ran.
      lines.push_back("loadFinished " + LoadName(l) + (gm->state == GameManager::State::Playing ? " playing" : "") +
                      " level " + std::to_string(ingame->CurrentLevel));
    });
    unloaded_ = GameManager::unLoadFinished.Add([this] { lines.push_back("unLoadFinished"); });
    // Counted apart from the lines, so the ordered lists in the tests hold only road events.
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

// Adds a journal and bridge helpers to the shared world, so a test can compare what was raised
// with what was loaded.
class SpineLevel : public spinetest::SpineWorld {
 protected:
  // What the scene-change manager does: clear its flag, ask the bridge, wait for the flag.
  void LoadThroughBridge(int level) {
    // The flag keeps its value from the previous load. Left true, it would end the wait below at
    // once, before the new load had done anything.
    change->loadIngameFinished = false;
    ui->HandleLoadLevel(level, 0);
    ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  }
  void UnloadThroughBridge() {
    // Cleared for the same reason as the load flag, or a second unload would seem finished
    // immediately.
    change->unLoadIngameFinished = false;
    ui->HandleUnloadLevel();
    ASSERT_TRUE(StepUntil([this] { return change->unLoadIngameFinished; }));
  }

  // As a member of the derived class it is built after SpineWorld and destroyed before it, so it
  // subscribes with ingame in place and unsubscribes while the world still stands.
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
  // The state was set to Playing by the finished load, and the unload does not take it back.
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
  // A value that real progress cannot have, so the check for at least 0 below proves that a report
  // arrived.
  change->loadIngameProgress = -1;
  ui->HandleLoadLevel(0, 0);
  // No parse wait: the load stays in flight over a few polls.
  runner.Frames(3);
  ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  // Gives the position of the first matching line, or the journal's size when there is none.
  auto at = [&](const std::string& s) {
    return std::find(journal.lines.begin(), journal.lines.end(), s) - journal.lines.begin();
  };
  // A position equal to the size means no progress was reported, which is allowed when the parse
  // finishes early, so the order is checked only if a line exists.
  if (at("progress") < static_cast<long>(journal.lines.size())) {
    EXPECT_LT(at("spawned"), at("progress"));
    EXPECT_LT(at("progress"), at("scenesLoaded"));
    EXPECT_GE(change->loadIngameProgress, 0.0f);
  }
  EXPECT_LT(at("scenesLoaded"), at("loadFinished Chapter playing level 0"));
}

TEST_F(SpineLevel, StartupNullLoadsNothingButStillFinishes) {
  // Started on the game manager itself, since the bridge's load request begins a Chapter load.
  gm->StartSceneLoad(Load::StartupNull, Korvane::SavepointManager::SavepointIndex::Start);
  ASSERT_TRUE(StepUntil([this] { return !gm->IsLoadInFlight(); }));
  // The whole journal is compared: no "spawned" and no "progress" line may appear, yet
  // scenesLoaded and loadFinished still come and the state ends as Playing.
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
  // Arrives while the first load is in flight. It is dropped with a warning and not queued for
  // later.
  ui->HandleLoadLevel(1, 0);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "a load is already running"));
  ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  // Extra frames after the first load ended, so a request that had been queued after all would
  // have time to show up in loadCount or as Level_B.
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
  // Only level 1 names a missing scene; level 0 stays real so that the recovery at the end can be
  // tested.
  SetLevels({{"Level_A", "NoSuchLevel"}});
  // The helper waits for the finished flag, so returning from it already shows that a failed load
  // reports its end. Whoever waits on that flag would otherwise wait forever.
  LoadThroughBridge(1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "did not load"));
  EXPECT_TRUE(gm->LastLoadFailed());
  EXPECT_TRUE(gm->currentLoadedScene.empty());
  EXPECT_EQ(gm->state, GameManager::State::Playing);
  // The failure is reported through LastLoadFailed and the log, while the event reads just like
  // that of a successful load.
  EXPECT_EQ(journal.lines.back(), "loadFinished Chapter playing level 1");
  // Unloading the level that never came still reports its end.
  UnloadThroughBridge();
  // And the next level loads as usual.
  LoadThroughBridge(0);
  // The next load that succeeds clears the failure mark.
  EXPECT_FALSE(gm->LastLoadFailed());
  EXPECT_TRUE(LevelLoaded("Level_A"));
}

TEST_F(SpineLevel, ALevelWithoutASceneNameFailsTheSameWay) {
  LogCapture cap;
  // With an empty list, even level 0 has no name. This fails before any scene is looked up, hence
  // a different message from that of an unknown scene.
  SetLevels({});
  LoadThroughBridge(0);
  EXPECT_TRUE(gm->LastLoadFailed());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no scene name for level 0"));
}

}  // namespace

namespace {

// A listener that throws while the road raises its events is logged, and the road goes on.
class ThrowingListener : public Korvane::IFastEventListener {
 public:
  void OnFastEvent(Korvane::FastEvent&) override { throw std::runtime_error("scenesLoaded listener"); }
};

TEST_F(SpineLevel, ThrowingListenersDoNotStopTheRoadOrLeaveTheLoadMarkedRunning) {
  LogCapture cap;
  ThrowingListener thrower;
  int handle = -1;
  GameManager::scenesLoaded.Register(thrower, handle);
  // Throws at the very start of the road, while the other listener throws near its end, so both
  // ends are covered by one load.
  int started = GameManager::loadStarted.Add([](Load, auto) { throw std::runtime_error("loadStarted listener"); });
  LoadThroughBridge(0);
  EXPECT_TRUE(cap.Contains("scenesLoaded listener"));
  EXPECT_TRUE(cap.Contains("loadStarted listener"));
  // The mark must be cleared despite the throws; left set, it would have each later request
  // refused as already running.
  EXPECT_FALSE(gm->IsLoadInFlight());
  EXPECT_EQ(gm->state, GameManager::State::Playing);
  UnloadThroughBridge();
  LoadThroughBridge(1);
  EXPECT_TRUE(LevelLoaded("Level_B")) << "a later load is taken";
  EXPECT_FALSE(cap.Contains("a load is already running"));
  // Both go before the test returns: thrower is a local object, and the static events would carry
  // the handlers into later tests.
  GameManager::scenesLoaded.Unregister(handle);
  GameManager::loadStarted.Remove(started);
}

// The unload road: the scene goes, then the resources only it used are freed, then a frame, the
// collection request and another frame pass before unLoadFinished.
TEST_F(SpineLevel, TheUnloadRoadFreesWhatOnlyTheLevelUsedBeforeItReportsItsEnd) {
  // A material that only this level refers to, so nothing else keeps it in use once the scene is
  // gone. The files are written before the load that reads them.
  res.Write("Materials/LevelOnly.json", R"({"shader": "Standard"})");
  res.Write("Scenes/Level_A.json", R"({"objects": [
    {"id": 1, "name": "LevelA", "components": [{"type": "GamePlayLogic", "id": 2, "fields": {"PrepareCamera": 3}}]},
    {"id": 3, "name": "PrepareCamera"},
    {"id": 4, "name": "Painted", "components": [{"type": "MeshRenderer", "id": 5,
                                                 "fields": {"sharedMaterials": ["Materials/LevelOnly"]}}]}]})");
  // Looks through the cache by path instead of requesting the asset, because a request could
  // itself bring it back in.
  auto cached = [this] {
    for (const auto& [key, asset] : runner.runtime().Service<engine::ResourceCache>().assets)
      if (asset.path == "Materials/LevelOnly") return true;
    return false;
  };
  LoadThroughBridge(0);
  ASSERT_TRUE(cached());

  // Frame numbers, with -1 meaning that the step has not happened yet.
  long long unloadedAt = -1, finishedAt = -1;
  bool cachedAtFinish = true;
  auto unloaded = engine::SceneManager::sceneUnloaded().AddListener(
      [&](engine::Scene) { unloadedAt = engine::Time::frameCount(); });
  // Samples the cache while the event is being raised, since a look after the wait could not show
  // that the material was freed before the report.
  int finished = GameManager::unLoadFinished.Add([&] {
    finishedAt = engine::Time::frameCount();
    cachedAtFinish = cached();
  });
  long long freedAt = -1;
  change->unLoadIngameFinished = false;
  ui->HandleUnloadLevel();
  ASSERT_TRUE(StepUntil([&] {
    // Runs at each check of the wait and keeps only the first frame in which the material is
    // missing.
    if (freedAt < 0 && !cached()) freedAt = engine::Time::frameCount();
    return change->unLoadIngameFinished;
  }));
  EXPECT_GE(unloadedAt, 0);
  // This also fails if the material was never freed, because freedAt would still be -1 while
  // unloadedAt is 0 or more.
  EXPECT_GE(freedAt, unloadedAt) << "freed once the scene is gone";
  EXPECT_FALSE(cachedAtFinish) << "the level's own material is freed before the end is reported";
  // If the material is found gone in frame 10, for example, the end may be reported in frame 12 at
  // the earliest.
  EXPECT_GE(finishedAt, freedAt + 2) << "a frame before and one after the collection request";
  // The callbacks refer to local variables of this test, so they are removed before those
  // variables go out of scope.
  engine::SceneManager::sceneUnloaded().RemoveListener(unloaded);
  GameManager::unLoadFinished.Remove(finished);
}

TEST_F(SpineLevel, TheStateQueriesFollowTheEnginesPlayFlag) {
  LoadThroughBridge(0);
  EXPECT_TRUE(GameManager::IsPlaying());
  // The manager's own state is untouched and still says Playing; the engine flag alone turns all
  // three queries false.
  runner.runtime().application().isPlaying = false;
  EXPECT_FALSE(GameManager::IsPlaying());
  EXPECT_FALSE(GameManager::IsLoading());
  EXPECT_FALSE(GameManager::IsLoadingScenes());
  // Put back so that the teardown runs with the flag as the test found it.
  runner.runtime().application().isPlaying = true;
}

TEST_F(SpineLevel, ARoadTornDownWithItsObjectLeavesNoLoadMarkedRunning) {
  ui->HandleLoadLevel(0, 0);
  // Makes sure the object is switched off in the middle of a load, or the check after it would
  // prove nothing.
  ASSERT_TRUE(gm->IsLoadInFlight());
  gm->gameObject().SetActive(false);  // stops its routines
  runner.Frame();
  gm->gameObject().SetActive(true);
  // The routine was stopped before its normal end, so the mark has to be cleared another way than
  // by finishing.
  EXPECT_FALSE(gm->IsLoadInFlight());
  // A different level from the interrupted one, so finding Level_B loaded can only be the result
  // of this new request.
  LoadThroughBridge(1);
  EXPECT_TRUE(LevelLoaded("Level_B"));
}

}  // namespace
