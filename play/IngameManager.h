#pragma once
// The persistent controller of one level run as the player sees it: the current level and the
// run's state. (Here only what the level spine calls; the run's screens come with level play.)

#include "data/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

class GarageGameManager;

class IngameManager : public engine::Component {
 public:
  static IngameManager* Instance() { return instance_.get(); }

  int CurrentLevel = 0;
  GameState gameState = GameState::Loading_MainScene;
  engine::Ref<GarageGameManager> GarageGameMgr;

  int CurrentLevelShow() const { return CurrentLevel + 1; }
  int CurrentVirtualLevelShow() const { return CurrentLevel + 1; }
  int CurrentVirtualLevel() const { return CurrentLevel; }
  GameState IngameState() const { return gameState; }
  void SetIngameState(GameState state) {
    if (gameState != state) gameState = state;
  }

  void Reset(int subsceneIndex) { CurrentLevel = subsceneIndex; }
  // The home screen's entry once a level has loaded.
  void Prepare2PlayCrush();
  // Every level change goes through here: asks the view root for the level.
  void LoadSubScene(int sceneIndex);
  // After delayTime seconds of real time, GameOver.
  void HandlePlayerDied(float delayTime);
  void GameOver() { SetIngameState(GameState::GameOver); }
  void CompletedLevel() { SetIngameState(GameState::Completed); }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayGameOver(float delayTime);

  inline static engine::Ref<IngameManager> instance_;
};

}  // namespace Korvane
