#pragma once
// The level scene's play logic: activates a car or the helper plane, revives, tells the level
// when its load has finished, and holds the giant whose collapse wins the level. (Cars, spawn
// points and the end of the run come with level play.)

#include "core/flow/GameManager.h"
#include "core/kit/MulticastAction.h"
#include "destruction/LevelServices.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class GamePlayLogic : public engine::Component {
 public:
  static GamePlayLogic* Instance() { return instance_.get(); }

  // The run events live with the level services, where the giants listen to them too.
  inline static MulticastAction<int>& OnActivePlayer = Quillmoor::Brakka::LevelServices::Current().events.activePlayer;
  inline static MulticastAction<int>& OnPlayerHitBlockChild =
      Quillmoor::Brakka::LevelServices::Current().events.playerHitBlockChild;
  inline static MulticastAction<>& OnLevelLoadFinised =
      Quillmoor::Brakka::LevelServices::Current().events.levelLoadFinished;

  engine::Ref<engine::GameObject> PrepareCamera;  // the home screen's camera rig
  engine::Ref<Quillmoor::Brakka::BlockDestructionHost> Giant;
  bool gameWin = false;
  bool gameOver = false;
  bool ownPlane = false;
  int costPlayerCount = 0;
  int curPlayerIndex = -1;

  void ActivePlayer(int playerIndex);
  void ActivePlane();
  void GameRevive();

  // The giant's winning part broke: the level is won (once).
  void GameWin();
  bool IsWin() const { return gameWin; }
  int WinCount() const { return winCount_; }  // GameWin calls, a repeated win included

  // The giant's destruction progress and weak-point progress, 0 without a giant.
  float GetGiantLoseHPRatio() const;
  float GetStarScoreProgression() const;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnLoadFinished(GameManager::Load load);

  inline static engine::Ref<GamePlayLogic> instance_;
  int loadFinishedHandle_ = 0;
  int winCount_ = 0;
};

}  // namespace Korvane
