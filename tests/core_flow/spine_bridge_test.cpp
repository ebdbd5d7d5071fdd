// The message bridge's routing: start, revive, load and unload requests, the end of a run, and
// the level queries.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/flow/GameInput.h"
#include "engine/testing/LogCapture.h"
#include "spine_support.h"

namespace {

using Korvane::GameInput;
using Korvane::GameLogicCommunicationManager;
using Korvane::GameManager;
using Korvane::GameState;
using Korvane::UICommunicationManager;
using Index = Korvane::SavepointManager::SavepointIndex;

class SpineBridge : public spinetest::SpineWorld {
 protected:
  // Goes through the UI side of the bridge and steps until the scene-change manager's flag reports
  // the end, so a test continues with the level in place.
  void LoadLevel(int level) {
    ui->HandleLoadLevel(level, 0);
    ASSERT_TRUE(StepUntil([this] { return change->loadIngameFinished; }));
  }
};

// Sees a logic event's payload.
class PayloadSpy : public Korvane::IFastEventExListener<Index> {
 public:
  void OnFastEventEx(Korvane::FastEventEx<Index>&, Index& index) override { seen.push_back(index); }
  std::vector<Index> seen;
};

TEST_F(SpineBridge, LoadRequestKeepsTheLevelInMemoryBeforeDispatching) {
  Save().SavedLevelIndex = 4;
  // Reads the save from inside the dispatch. Checking it after HandleLoadLevel returned could not
  // tell whether the level was stored before or after the listeners ran.
  struct Spy : Korvane::IFastEventExListener<Index> {
    Korvane::LifetimeData* save = nullptr;
    int savedAtDispatch = -1;
    Index payload;
    void OnFastEventEx(Korvane::FastEventEx<Index>&, Index& index) override {
      savedAtDispatch = save->SavedLevelIndex;
      payload = index;
    }
  } spy;
  spy.save = &Save();
  int handle = -1;
  GameLogicCommunicationManager::LoadLevel_Logic_EventEx.Register(spy, handle);
  ui->HandleLoadLevel(5, 0);
  GameLogicCommunicationManager::LoadLevel_Logic_EventEx.Unregister(handle);
  EXPECT_EQ(spy.savedAtDispatch, 5);
  EXPECT_EQ(spy.payload, Index(5, 0));
  // The request only starts the load, which then runs over later frames, so it is still in flight
  // here.
  EXPECT_TRUE(gm->IsLoadInFlight()) << "the logic end started the load road";
}

TEST_F(SpineBridge, StartActivatesCarZeroOrThePlane) {
  LoadLevel(0);
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  ASSERT_NE(play, nullptr);
  std::vector<int> activated;
  int handle = Korvane::GamePlayLogic::OnActivePlayer.Add([&](int i) { activated.push_back(i); });
  // Without a plane the start raises OnActivePlayer with index 0 and switches the home camera off.
  ui->HandleStartGame();
  EXPECT_EQ(activated, std::vector<int>{0});
  EXPECT_FALSE(play->PrepareCamera->activeSelf()) << "the home camera goes when car 0 starts";

  // The same level is started again, now with a plane: the car event stays at its one earlier
  // call, yet costPlayerCount stands at 2 after the two starts.
  play->ownPlane = true;
  ui->HandleStartGame();
  EXPECT_EQ(activated.size(), 1u) << "with a plane, the plane starts instead";
  EXPECT_EQ(play->costPlayerCount, 2);
  Korvane::GamePlayLogic::OnActivePlayer.Remove(handle);
}

TEST_F(SpineBridge, ReviveSendsTheCurrentLevelAndRevivesThePlayLogic) {
  LoadLevel(1);
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  // Set by hand so that the revive has an ended run to clear.
  play->gameOver = true;
  PayloadSpy spy;
  int handle = -1;
  GameLogicCommunicationManager::Respawn_Logic_EventEx.Register(spy, handle);
  ui->HandleReviveGame();
  GameLogicCommunicationManager::Respawn_Logic_EventEx.Unregister(handle);
  ASSERT_EQ(spy.seen.size(), 1u);
  // The payload is built from the level loaded above, with 0 as its second part.
  EXPECT_EQ(spy.seen[0], Index(1, 0));
  EXPECT_FALSE(play->gameOver);
  EXPECT_EQ(play->curPlayerIndex, 0);
}

// No level has been loaded here, so there is no play logic for either request to reach. Both must
// return with a warning.
TEST_F(SpineBridge, StartAndReviveWithoutALevelAreLoggedNotCrashes) {
  engine::testing::LogCapture cap;
  ui->HandleStartGame();
  ui->HandleReviveGame();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no level loaded"));
}

TEST_F(SpineBridge, TheEndOfARunRaisesTheGameEventFirstThenTurnsInputOffThenTellsTheFlow) {
  std::vector<std::string> order;
  int completed = GameManager::levelCompleted.Add([&] { order.push_back("levelCompleted"); });
  int failed = GameManager::levelFailed.Add([&] { order.push_back("levelFailed"); });
  // Records the state at the moment input goes off, which shows whether the flow has been told
  // yet. On completion it still reads 0, and on the death that follows it reads 6, left by the
  // completion, because GameOver is set later.
  int suspend = GameInput::inputSuspend.Add(
      [&] { order.push_back("input off, state " + std::to_string(static_cast<int>(ingame->IngameState()))); });
  logic->HandleCompletedLevel();
  EXPECT_EQ(ingame->IngameState(), GameState::Completed);
  logic->HandlePlayerDied();
  // Unlike Completed, which is set before the call returns, GameOver needs a frame, because even a
  // zero wait resumes on a later step.
  runner.Frame();
  EXPECT_EQ(ingame->IngameState(), GameState::GameOver) << "game over follows a zero real-time wait";
  GameManager::levelCompleted.Remove(completed);
  GameManager::levelFailed.Remove(failed);
  GameInput::inputSuspend.Remove(suspend);
  EXPECT_EQ(order, (std::vector<std::string>{"levelCompleted", "input off, state 0", "levelFailed", "input off, state 6"}));
}

TEST_F(SpineBridge, LevelQueriesNeverAnswerBelowZero) {
  // With -1 saved, the current level is raised to 0. The next level is also 0, which is -1 + 1,
  // and not 1 counted from the raised value.
  Save().SavedLevelIndex = -1;
  EXPECT_EQ(UICommunicationManager::GetCurrentLevel(), 0);
  EXPECT_EQ(UICommunicationManager::GetVisualLevel(), 0);
  EXPECT_EQ(GameLogicCommunicationManager::GetVisualLevel(), 0);
  EXPECT_EQ(UICommunicationManager::GetNextLevel(), 0);
  Save().SavedLevelIndex = 6;
  EXPECT_EQ(UICommunicationManager::GetCurrentLevel(), 6);
  EXPECT_EQ(UICommunicationManager::GetNextLevel(), 7);
  EXPECT_TRUE(UICommunicationManager::IsMainSceneReady());
  // The count describes the list of levels and takes no notice of the saved index 6, which lies
  // beyond it.
  EXPECT_EQ(ui->GetAvaliableLevelCount(), 2);
}

TEST_F(SpineBridge, ProgressReachesTheSceneChangeManagerExceptForStartupNull) {
  // No real progress is negative, so -1 shows whether the value was written at all.
  change->loadIngameProgress = -1;
  logic->HandleLoadLevelProgress(GameManager::Load::StartupNull, 0.5f);
  EXPECT_EQ(change->loadIngameProgress, -1);
  logic->HandleLoadLevelProgress(GameManager::Load::Chapter, 0.5f);
  EXPECT_EQ(change->loadIngameProgress, 0.5f);
}

TEST_F(SpineBridge, ReplaceAndActivateCharacterReachTheGameManager) {
  auto* model = engine::GameObject::Create("Model");
  ui->HandleReplaceCharacterModel(model);
  EXPECT_EQ(gm->CharacterModel(), model);
  int spawned = 0;
  int handle = Korvane::SpawnManager::mainCharacterSpawned.Add([&] { ++spawned; });
  // The call raises mainCharacterSpawned before it returns, so no frame is needed before the count
  // is checked.
  ui->HandleActivateCharacter(&model->transform());
  Korvane::SpawnManager::mainCharacterSpawned.Remove(handle);
  EXPECT_EQ(spawned, 1);
}

}  // namespace
