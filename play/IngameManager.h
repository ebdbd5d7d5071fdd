#pragma once
// The persistent controller of one level run as the player sees it: the current level, the
// run's state and mode, the level timer, and which screen (and interstitial) follows a run.

#include <functional>

#include "ads/KorvaneAdManager.h"
#include "data/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

class CrushGameManager;
class GarageGameManager;

enum class GameMode : int { Crush = 0, Garage = 1 };

class IngameManager : public engine::Component {
 public:
  static IngameManager* Instance() { return instance_.get(); }

  int CurrentLevel = 0;
  GameState gameState = GameState::Loading_MainScene;
  float TimeElapsedCurrentLevel = 0.0f;  // scaled seconds since PlayingGame
  engine::Ref<GarageGameManager> GarageGameMgr;
  engine::Ref<CrushGameManager> CrushGameMgr;

  int CurrentLevelShow() const { return CurrentLevel + 1; }
  int CurrentVirtualLevelShow() const { return CurrentLevel + 1; }
  int CurrentVirtualLevel() const { return CurrentLevel; }
  GameState IngameState() const { return gameState; }
  void SetIngameState(GameState state) {
    if (gameState != state) gameState = state;
  }

  void Reset(int subsceneIndex) { CurrentLevel = subsceneIndex; }
  // Every level change goes through here: asks the view root for the level.
  void LoadSubScene(int sceneIndex);
  // The home screen's entry once a level has loaded.
  void Prepare2PlayCrush();
  void AssemblePlayer();
  void AssembleFinish();
  void PlayingGame();
  void GameRevive();
  // After delayTime seconds of real time, GameOver.
  void HandlePlayerDied(float delayTime);
  void GameOver();
  // Settles a won run once; a second call for the same run does nothing.
  void CompletedLevel();
  void PlayingGarage();
  // On to the next level after a win, the same one after a loss.
  void Settle2PrepareGame();
  // The garage screen's virtual joystick, or null while it has none.
  engine::Component* GetGarageViewJoyStick() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ChangeGameMode(GameMode destMode);
  void ShowVictoryOrReward();
  engine::Routine DelayGameOver(float delayTime);
  engine::Routine StartAfterServices();

  inline static engine::Ref<IngameManager> instance_;
  KorvaneAdManager::InterstitialReply rankReply_;
  KorvaneAdManager::InterstitialReply continueReply_;
  bool runSettled_ = false;  // CompletedLevel ran for this run
};

}  // namespace Korvane
