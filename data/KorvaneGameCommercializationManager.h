#pragma once
// The game-services root: holds the configuration switches, the save record and the debug
// switch board, answers the level scene of a level in an A/B scene group, and sets
// isInitFinished once the main scene is ready.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debug/GameDebugManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

// The state of one level run, as the in-level flow sets it.
enum class GameState : std::int32_t {
  Loading_MainScene = 0,
  Loading_SubScene = 1,
  PrepareToPlayCrush = 2,
  PlayingCrush_Normal = 3,
  PlayingCrush_Revive = 4,
  GameOver = 5,
  Completed = 6,
  PlayingGarage = 7,
};

// The behaviour switches that the A/B results rewrite at every level-scene choice.
class GameConfigManager : public engine::Component {
 public:
  bool EnableCollisionProtector() const { return enableCollisionProtector; }
  void SetEnableCollisionProtector(bool v) { enableCollisionProtector = v; }
  bool EnableVehicleRotate() const { return enableVehicleRotate; }
  void SetEnableVehicleRotate(bool v) { enableVehicleRotate = v; }
  bool EnableCarOperationAutoMove() const { return enableCarOperationAutoMove; }
  void SetEnableCarOperationAutoMove(bool v) { enableCarOperationAutoMove = v; }
  bool EnableStandardWeakness() const { return enableStandardWeakness; }
  void SetEnableStandardWeakness(bool v) { enableStandardWeakness = v; }
  std::int32_t ArtStyle() const { return artStyle; }
  void SetArtStyle(std::int32_t v) { artStyle = v; }
  bool EnableGarageTest() const { return enableGarageTest; }
  void SetEnableGarageTest(bool v) { enableGarageTest = v; }
  bool EnableFollowCamera() const { return enableFollowCamera; }
  void SetEnableFollowCamera(bool v) { enableFollowCamera = v; }
  bool EnableRankList() const { return enableRankList; }
  void SetEnableRankList(bool v) { enableRankList = v; }
  bool EnableFSTimeShowAfterUI() const { return enableFSTimeShowAfterUI; }
  void SetEnableFSTimeShowAfterUI(bool v) { enableFSTimeShowAfterUI = v; }
  bool EnableHyperCasualControl() const { return enableHyperCasualControl; }
  void SetEnableHyperCasualControl(bool v) { enableHyperCasualControl = v; }
  bool EnablePlayerAssemble() const { return enablePlayerAssemble; }
  void SetEnablePlayerAssemble(bool v) { enablePlayerAssemble = v; }

 private:
  bool enableCollisionProtector = false;
  bool enableVehicleRotate = false;
  bool enableCarOperationAutoMove = true;
  bool enableStandardWeakness = true;
  std::int32_t artStyle = 1;
  bool enableGarageTest = false;
  bool enableFollowCamera = true;
  bool enableRankList = false;
  bool enableFSTimeShowAfterUI = true;
  bool enableHyperCasualControl = false;
  bool enablePlayerAssemble = false;
};

// The main save record (the fields the level flow reads and sets).
struct LifetimeData {
  std::int32_t SavedLevelIndex = 0;
};

// Per-level values kept in memory only, reset at every level load.
struct LevelData {
  bool hasShowSettlementInterstitialAd = false;
  std::int32_t unlockIDShowedInRewardGetView = 0;
  std::int32_t unlockIDAtLevelInit = 0;

  void Init() {
    hasShowSettlementInterstitialAd = false;
    unlockIDShowedInRewardGetView = -1;
    unlockIDAtLevelInit = -1;
  }
};

// The player's data.
class GameDataSerializationManager : public engine::Component {
 public:
  void InitLevelData() { LevelDataCollector.Init(); }

  LifetimeData LifetimeDataCollector;
  LevelData LevelDataCollector;
};

class KorvaneGameCommercializationManager : public engine::Component {
 public:
  // The one live root, or null.
  static KorvaneGameCommercializationManager* Instance() { return instance_.get(); }

  // Level scene names per A/B scene group, in level order (authored).
  std::vector<std::vector<std::string>> levelScenes;

  bool IsInitFinished() const { return isInitFinished; }
  // The level's scene in that group; a missing group answers from group 0, a missing level
  // the empty name (both logged).
  std::string GetSceneName(std::int32_t abIndex, std::int32_t levelIndex) const;
  std::int32_t GetSceneCount(std::int32_t abIndex) const;

  engine::Ref<GameDataSerializationManager> GameDataSerializationMgr;
  engine::Ref<GameConfigManager> GameConfigMgr;
  std::unique_ptr<GameDebugManager> GameDebugMgr;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartServices();
  const std::vector<std::string>* Group(std::int32_t abIndex) const;

  inline static engine::Ref<KorvaneGameCommercializationManager> instance_;
  bool isInitFinished = false;
  bool duplicate_ = false;
};

}  // namespace Korvane
