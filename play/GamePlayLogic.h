#pragma once
// The level scene's play logic: spawns the level's cars parked, activates one at a time and
// hands over when one is lost, spawns the helper tank and plane, decides win, loss or a
// star-scored end and reports it, and runs the add-on assembly sequence.

#include <vector>

#include "core/flow/GameManager.h"
#include "core/kit/MulticastAction.h"
#include "destruction/LevelServices.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/core/Routine.h"

namespace engine {
class CameraTargetGroup;
class GameObject;
class Transform;
}  // namespace engine

class TankTarget;
class PlayerLogic;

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

  // Scene values.
  engine::Ref<engine::GameObject> LaunchCamera;   // the overview rig shown at the end of a run
  engine::Ref<engine::GameObject> PrepareCamera;  // the home screen's camera rig
  engine::Ref<engine::CameraTargetGroup> TargetGroup;  // entry 1 follows the active car
  std::vector<engine::Ref<engine::Transform>> SpawnTransform;
  std::vector<engine::ResourceRef> CarControllerTemplateList;
  engine::Ref<Quillmoor::Brakka::BlockDestructionHost> Giant;
  engine::Ref<engine::Transform> TankSpawnTransform;
  engine::ResourceRef TankControllerTemplate;
  engine::ResourceRef PlaneTemplate;

  // Run state.
  engine::Ref<engine::GameObject> plane;
  engine::Ref<TankTarget> TankTargetShot;  // the level's aim line, set by the marker
  // Cars are weak handles: a lost car's object is destroyed a while after the hand-over.
  std::vector<engine::Ref<PlayerLogic>> PlayerLogicList;
  int curPlayerIndex = -1;
  bool gameWin = false;
  bool gameOver = false;
  bool ownPlane = false;
  int presetPlayerCount = 0;
  int extraPlayerCount = 0;
  int costPlayerCount = 0;
  int dropPlayerCount = 0;
  bool enableReplaceUnlockCar = true;

  PlayerLogic* CurPlayerLogic() const { return curPlayer_.get(); }

  void GameStart();
  void GameRevive();
  void ActivePlayer(int playerIndex);
  void ActivePlane();
  // Only the active car's death hands over; any other car's death changes nothing.
  void OnPlayerDied(PlayerLogic* car);
  // The giant's winning part fell: the level is won, once, unless the run is already lost.
  void GameWin();
  void OnGiantDied() { GameWin(); }
  void GameOver();
  void WaitStarScore();
  void PlayerHitBlockChild(PlayerLogic* car);
  void PlayerDroped() { ++dropPlayerCount; }
  void SpawnTank(bool active);
  void SpawnPlane();
  void ReplacePlayer(int playerIndex, engine::GameObject* car);
  void DoAssemblePlayer();
  void ActiveLaunchCamera(bool active);

  bool IsWin() const { return gameWin; }
  int GetRemainPlayerCount() const { return presetPlayerCount + extraPlayerCount - costPlayerCount; }
  int GetPresetPlayerCount() const { return presetPlayerCount; }
  int GetUsedPlayerCount() const { return costPlayerCount; }
  int GetDropPlayerCount() const { return dropPlayerCount; }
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
  void UnlockByLevel();
  void SpawnCars();
  PlayerLogic* SpawnPlayer(const engine::ResourceRef& car, engine::Transform* spawnPoint, bool active);
  PlayerLogic* SpawnPlayer(engine::GameObject* car, engine::Transform* spawnPoint, bool active);
  engine::Routine CompletedLevelRoutine();
  engine::Routine GameOverRoutine();
  engine::Routine StarScoreRoutine();
  engine::Routine AssemblePlayerRoutine();

  inline static engine::Ref<GamePlayLogic> instance_;
  engine::Ref<PlayerLogic> curPlayer_;
  engine::RoutineHandle crAssemblePlayer_;
  int loadFinishedHandle_ = 0;
};

}  // namespace Korvane
