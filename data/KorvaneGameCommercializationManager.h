#pragma once
// The game-services root: starts configuration, save data and the small services in a fixed
// order once the main scene is ready, keeps the still-locked reward lists, and answers the
// progression and economy questions of the screens and the level flow.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/GameProfileManager.h"
#include "data/GameSoundManager.h"
#include "data/GameVibrationManager.h"
#include "data/GameState.h"
#include "data/StarScore.h"
#include "debug/GameDebugManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

// One unlock answer: the object a level works towards and its progress bar in percent.
struct UnlockProgress {
  std::int32_t ID = -1;
  std::int32_t progressStart = 0;
  std::int32_t progressDelta = 0;

  bool IsCompleted() const { return progressStart + progressDelta >= 100; }
  bool operator==(const UnlockProgress&) const = default;
};

class KorvaneGameCommercializationManager : public engine::Component {
 public:
  static constexpr std::int32_t CacheOtherUserNamesMaxCount = 32;

  // The one live root, or null.
  static KorvaneGameCommercializationManager* Instance() { return instance_.get(); }
  // The live root's configuration and save, or null when there is no root.
  static GameConfigManager* ConfigOrNull();
  static GameDataSerializationManager* SaveOrNull();

  void Awake() override;
  void Start() override;
  void OnDestroy() override {}

  // Until the level spine answers it, the start routine asks this whether the main scene is
  // ready; unset, it counts as ready.
  void SetMainSceneReadyQuery(std::function<bool()> query) { mainSceneReady_ = std::move(query); }
  // The in-level flow's current level (0-based); unset, the saved level index answers.
  void SetCurrentLevelQuery(std::function<std::int32_t()> query) { currentLevel_ = std::move(query); }

  // Lifecycle and access.
  bool IsInitFinished() const { return isInitFinished; }
  bool IsEnableVehicleUseStrategy() const { return isEnableVehicleUseStrategy; }
  bool IsFirstEnterGame() const;

  // Vehicles.
  bool IsUnlockAnyVehicle() const;
  bool IsAllVehiclesUnlock() const { return LockedVehicleIDs.empty(); }
  // Unlocks and saves only a vehicle that is still locked.
  void OnUnlockVehicle(std::int32_t ID);
  void OnUseVehicles(const std::vector<std::int32_t>& vehicleIDs);
  void OnUseVehicleSuper(std::int32_t vehicleID, std::int32_t useCount);
  // The least used saved vehicles first, repeated to the count; empty without saved vehicles.
  std::vector<std::int32_t> GetLevelVehicleIDs(std::int32_t vehicleCount);
  // One new instance per known ID, later IDs with the same template getting a clone of the
  // first; unknown IDs are logged and skipped. The caller owns and places them.
  std::vector<engine::GameObject*> GetVehicleGameObjects(const std::vector<std::int32_t>& vehicleIDs) const;
  void GetVehicleImages(std::int32_t vehicleID, std::optional<engine::Sprite>& vehicleSprite,
                        std::optional<engine::Sprite>& vehicleSpriteBG) const;
  void UnlockFreeVehicles(std::int32_t) {}

  // Add-on items.
  bool IsAllAssembleItemsUnlock() const { return LockedAssembleItemIDs.empty(); }
  // Unlocks and saves only an item that is still locked.
  void OnUnlockAssembleItem(std::int32_t itemID);
  std::vector<std::int32_t> GetUnlockAssembleItemIDs() const;
  std::int32_t GetAssembleItemPos(std::int32_t itemID) const;
  void GetAssembleGameObject(std::int32_t itemID, engine::GameObject*& itemGO) const;
  void GetAssembleImages(std::int32_t itemID, std::optional<engine::Sprite>& itemSprite,
                         std::optional<engine::Sprite>& itemSpriteBG) const;

  // Garage items.
  bool IsGarageItemLocked(std::int32_t ID) const;
  bool IsGarageItemBuildFinish(std::int32_t ID) const;
  const ConfigGarageItem* GetConfigGarageItem(std::int32_t ID) const;
  const std::vector<ConfigGarageItem>& GetConfigGarageItems() const;
  bool GetUnlockedGarageItem(std::int32_t ID, SerializationGarageItem& outGarageItem) const;
  const ConfigGarageItem* GetFirstLockedCoinGarageItem() const;
  void UnlockGarageItem(std::int32_t ID);
  void BuildGarageItem(std::int32_t ID, const SerializationGarageItem& garageItem);
  void BuildGarageItemByCoin(std::int32_t ID, std::int32_t coinPaid);
  void BuildGarageItemByAd(std::int32_t ID, std::int32_t AdPaid);
  void FinishBuildGarageItem(std::int32_t ID);
  void SaveGarageDataToFile();

  // Offers and first-use flags.
  bool IsRewardTankNeedShow() const { return CurrentLevel() > 1; }
  bool IsRewardPlaneNeedShow() const { return CurrentLevel() > 2; }
  bool IsGarageNeedShow() const;
  bool IsRewardTankNeedAd() const;
  bool IsRewardPlaneNeedAd() const;
  bool IsFirstUseGarage() const;
  void OnUseRewardTank();
  void OnUseRewardPlane();
  void OnUseGarage();

  // Level flow.
  void OnLevelEndSettleBase(GameState inagmeState);
  std::string GetSceneName(std::int32_t abIndex, std::int32_t levelIndex) const;
  std::int32_t GetSceneCount(std::int32_t abIndex) const;
  bool IsGameModeEdit() const;
  void SetGameMode(GameConfigMode targetMode);

  // Progression rules.
  void GetLevelUnlockVehicleInfos(std::int32_t levelIndex, std::int32_t& retID,
                                  std::int32_t& retProgressStart, std::int32_t& retProgressDelta) const;
  UnlockProgress GetLevelUnlockVehicleInfos(std::int32_t levelIndex) const;
  std::int32_t GetLevelUnlockVehicleID(std::int32_t levelIndex) const;
  bool IsUnlockVehicleProgressCompleted() const;
  void GetLevelUnlockAssembleItemInfos(std::int32_t levelIndex, std::int32_t& retItemID,
                                       std::int32_t& retProgressStart,
                                       std::int32_t& retProgressDelta) const;
  UnlockProgress GetLevelUnlockAssembleItemInfos(std::int32_t levelIndex) const;
  std::int32_t GetLevelUnlockAssembleItemID(std::int32_t levelIndex) const;
  bool IsUnlockAssembleItemProgressCompleted() const;
  bool IsAllRewardObjectsUnlock() const;
  bool IsRewardObjectUnlockProgressCompleted() const;
  StarScore GetStarScore(float destructionRatio) const;
  std::int32_t GetLevelEarnedCoinCount(std::int32_t remainPlayerCount, std::int32_t removeBlockCount) const;
  std::int32_t GetEnvironmentIndex(std::int32_t envCount) const;
  void GetEnvIconIndex(std::int32_t currentLevelIndex, std::int32_t& outEnvFrom, std::int32_t& outEnvTo) const;
  bool IsBossLevel(std::int32_t currentLevelIndex) const;
  std::int32_t GetRankIncreaseCount(std::int32_t currentRank, std::int32_t currentLevelIndex);
  void GetRankNeighborUserRanks(std::int32_t userRank, std::int32_t requireCount,
                                std::vector<std::int32_t>& outNeighborUserRanks) const;
  void GetRankRandomOtherUserData(std::int32_t requireCount, std::vector<std::string>& outOtherUserNames,
                                  std::vector<engine::Sprite>& outOtherUserNationalFlags);

  // Builds the locked lists from the tables and the save.
  void Init();

  engine::Ref<GameDataSerializationManager> GameDataSerializationMgr;
  engine::Ref<GameConfigManager> GameConfigMgr;
  engine::Ref<GameSoundManager> GameSoundMgr;
  std::unique_ptr<GameVibrationManager> GameVibrationMgr;
  std::unique_ptr<GameDebugManager> GameDebugMgr;
  std::unique_ptr<GameProfileManager> GameProfileMgr;
  std::vector<std::int32_t> LockedVehicleIDs;
  std::vector<std::int32_t> LockedGarageItemIDs;
  std::vector<std::int32_t> LockedAssembleItemIDs;
  std::vector<std::string> CacheOtherUserNames;

 private:
  engine::Routine StartServices();
  void InitServices();
  std::int32_t CurrentLevel() const;
  std::int32_t AssembleRowItemID(size_t row) const;

  inline static engine::Ref<KorvaneGameCommercializationManager> instance_;
  std::function<bool()> mainSceneReady_;
  std::function<std::int32_t()> currentLevel_;
  bool isEnableVehicleUseStrategy = true;
  bool isInitFinished = false;
  bool duplicate_ = false;
};

}  // namespace Korvane
