/*
 * Ties the config sheets, the save data and the sound, vibration, debug and profile managers
 * together behind one root object. Awake claims the single instance and finds or adds the
 * component managers; Start waits for the main scene and then initialises the services in a fixed
 * order. Init derives the lists of locked IDs as config rows without a save record, and the unlock
 * methods keep those lists and the save in step. The remaining methods answer queries from config
 * and save, create vehicle and item objects, and record progress.
 */
#include "data/KorvaneGameCommercializationManager.h"


#include <algorithm>
#include <map>

#include "data/ConfigSheet.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Log.h"

namespace Korvane {

ENGINE_COMPONENT(KorvaneGameCommercializationManager);

// Null comes back both when there is no root and when the root has no config manager yet, so
// callers need one check for the two cases.
GameConfigManager* KorvaneGameCommercializationManager::ConfigOrNull() {
  KorvaneGameCommercializationManager* root = Instance();
  return root ? root->GameConfigMgr.get() : nullptr;
}

GameDataSerializationManager* KorvaneGameCommercializationManager::SaveOrNull() {
  KorvaneGameCommercializationManager* root = Instance();
  return root ? root->GameDataSerializationMgr.get() : nullptr;
}
namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the first occurrence; false when the ID is not there.
bool RemoveFirst(std::vector<std::int32_t>& list, std::int32_t id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return false;
  // Erasing keeps the order of the remaining IDs, which the sorted garage list depends on.
  list.erase(it);
  return true;
}

// The scene supplies the managers with the root; a root made without them makes its own.
template <class T>
T* SuppliedOrAdded(engine::GameObject& object) {
  // A component is added only when the lookup finds none, so a manager set up in the scene keeps
  // its serialized fields.
  if (T* found = object.GetComponentInChildren<T>(true)) return found;
  return object.AddComponent<T>();
}

}  // namespace

void KorvaneGameCommercializationManager::Awake() {
  if (instance_) {
    // Start tests this flag, because a second root returns here without any managers assigned and
    // must not run the services. The first root stays the instance.
    duplicate_ = true;
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
  GameDataSerializationMgr = SuppliedOrAdded<GameDataSerializationManager>(gameObject());
  GameConfigMgr = SuppliedOrAdded<GameConfigManager>(gameObject());
  GameSoundMgr = SuppliedOrAdded<GameSoundManager>(gameObject());
}

void KorvaneGameCommercializationManager::Start() {
  if (duplicate_) return;
  StartRoutine(StartServices());
}

// Checks once per frame until mainSceneReady_ returns true; when no function is set, the services
// start without waiting.
engine::Routine KorvaneGameCommercializationManager::StartServices() {
  while (mainSceneReady_ && !mainSceneReady_()) co_await engine::NextFrame{};
  InitServices();
}

// The order matters. The sound manager takes its switches from the save, the profile manager needs
// the first-launch flag, and Init compares config with save, so config and save are initialised
// before them. isInitFinished is set last, when the locked lists are filled.
void KorvaneGameCommercializationManager::InitServices() {
  GameConfigMgr->OnInit();
  GameDataSerializationMgr->OnInit();
  GameSoundMgr->OnInit(GameDataSerializationMgr->UICaption);
  GameVibrationMgr = std::make_unique<GameVibrationManager>();
  GameVibrationMgr->OnInit();
  GameDebugMgr = std::make_unique<GameDebugManager>();
  GameDebugMgr->OnInit();
  GameProfileMgr = std::make_unique<GameProfileManager>();
  GameProfileMgr->OnInit(IsFirstEnterGame());
  Init();
  isInitFinished = true;
}

void KorvaneGameCommercializationManager::Init() {
  CacheOtherUserNames.clear();
  const GameDataSerializationManager& save = *GameDataSerializationMgr;
  const GameConfigManager& config = *GameConfigMgr;

  // Each list is cleared before it is filled, so another call to Init rebuilds it instead of
  // adding duplicates. With vehicles 0, 1 and 2 in the config and records for 0 and 2, only 1 is
  // locked.
  LockedVehicleIDs.clear();
  for (const ConfigVehicle& row : config.VehiclesConfig.ConfigVehicles)
    if (!save.VehiclesSerialization.Has(row.ID)) LockedVehicleIDs.push_back(row.ID);

  LockedGarageItemIDs.clear();
  // GetGarageItem needs somewhere to write the record; only its return value is used here.
  SerializationGarageItem ignored;
  for (const ConfigGarageItem& row : config.GarageItemsConfig.ConfigGarageItems)
    if (!save.GarageItemsSerialization.GetGarageItem(row.ID, ignored)) LockedGarageItemIDs.push_back(row.ID);
  // Garage IDs end up ascending whatever the order of the rows, while the vehicle and add-on lists
  // keep the order of their sheets.
  std::sort(LockedGarageItemIDs.begin(), LockedGarageItemIDs.end());

  LockedAssembleItemIDs.clear();
  for (const ConfigAssembleItem& row : config.AssembleItemsConfig.ConfigItems) {
    // A row with an unknown item name would hand out -1, which means "nothing left".
    if (row.ItemID < 0) continue;
    if (!save.AssembleItemsSerialization.Has(row.ItemID)) LockedAssembleItemIDs.push_back(row.ItemID);
  }
}

std::int32_t KorvaneGameCommercializationManager::CurrentLevel() const {
  // A supplied level function takes precedence over the saved index, and 0 is the answer when
  // there is neither a function nor a save manager.
  if (currentLevel_) return currentLevel_();
  return GameDataSerializationMgr ? GameDataSerializationMgr->LifetimeDataCollector.SavedLevelIndex : 0;
}

bool KorvaneGameCommercializationManager::IsFirstEnterGame() const {
  return GameDataSerializationMgr->LifetimeDataCollector.SavedFristEnterGame == 1;
}

// Vehicles.

bool KorvaneGameCommercializationManager::IsUnlockAnyVehicle() const {
  return !GameDataSerializationMgr->VehiclesSerialization.Records().empty();
}

void KorvaneGameCommercializationManager::OnUnlockVehicle(std::int32_t ID) {
  // Once nothing is locked the call ends silently; the warning below is for an ID missing from a
  // list that still has entries.
  if (LockedVehicleIDs.empty()) return;
  // Only a locked vehicle enters the save: an unknown or owned ID would add a false record.
  if (!RemoveFirst(LockedVehicleIDs, ID)) {
    engine::Log::Warning("KorvaneGameCommercializationManager.OnUnlockVehicle(): vehicle " +
                         std::to_string(ID) + " is not locked; nothing is unlocked");
    return;
  }
  GameDataSerializationMgr->VehiclesSerialization.UnlockVehicle(ID);
  GameDataSerializationMgr->SaveFiles({GameDataSerializationManager::FileName_Vehicles});
}

void KorvaneGameCommercializationManager::OnUseVehicles(const std::vector<std::int32_t>& vehicleIDs) {
  // An ID listed twice counts as two runs, and the file is saved once for the whole batch rather
  // than once per vehicle.
  GameDataSerializationMgr->VehiclesSerialization.UseVehicles(vehicleIDs);
  GameDataSerializationMgr->SaveFiles({GameDataSerializationManager::FileName_Vehicles});
}

void KorvaneGameCommercializationManager::OnUseVehicleSuper(std::int32_t vehicleID, std::int32_t useCount) {
  GameDataSerializationMgr->VehiclesSerialization.UseVehicleSuper(vehicleID, useCount);
  GameDataSerializationMgr->SaveFiles({GameDataSerializationManager::FileName_Vehicles});
}

std::vector<std::int32_t> KorvaneGameCommercializationManager::GetLevelVehicleIDs(std::int32_t vehicleCount) {
  GameDataSerializationVehicles& vehicles = GameDataSerializationMgr->VehiclesSerialization;
  // This reorders the saved list itself, not a copy, so the least used vehicles stand in front
  // when the IDs are read. References into the list may point at another vehicle afterwards.
  vehicles.SortByUseCount();
  return vehicles.GetVehicleIDsLoop(vehicleCount);
}

std::vector<engine::GameObject*> KorvaneGameCommercializationManager::GetVehicleGameObjects(
    const std::vector<std::int32_t>& vehicleIDs) const {
  // The result can be shorter than vehicleIDs, because an unknown ID or a missing template adds no
  // entry. Callers cannot match the two lists by index unless the sizes agree.
  std::vector<engine::GameObject*> objects;
  std::map<std::string, engine::GameObject*> firstByPath;
  for (std::int32_t ID : vehicleIDs) {
    const ConfigVehicle* row = GameConfigMgr->VehiclesConfig.GetVehicleConfig(ID);
    if (!row) {
      engine::Log::Error("!!!!!!!!!!!!!!!!!GetVehicleGameObjects() ID not exist!!!!!!!!!!!!!!!!!!!!");
      continue;
    }
    // Each prefab path that loads is loaded once per call, and repeats are cloned from its first
    // instance. IDs 4, 4 and 7 with two different paths load two templates and return three
    // objects.
    auto found = firstByPath.find(row->PrefabPath);
    if (found != firstByPath.end()) {
      objects.push_back(engine::Instantiate(*found->second));
      continue;
    }
    const engine::Template prefab = engine::Resources::LoadTemplate(row->PrefabPath);
    engine::GameObject* instance = prefab ? engine::Instantiate(prefab) : nullptr;
    // A path that failed is not remembered, so a repeat of it in the same call tries to load
    // again.
    if (!instance) continue;  // the loader has logged the missing template
    firstByPath.emplace(row->PrefabPath, instance);
    objects.push_back(instance);
  }
  return objects;
}

void KorvaneGameCommercializationManager::GetVehicleImages(std::int32_t vehicleID,
                                                           std::optional<engine::Sprite>& vehicleSprite,
                                                           std::optional<engine::Sprite>& vehicleSpriteBG) const {
  // Clearing both outputs first means that an unknown ID leaves them empty instead of showing the
  // previous vehicle's pictures.
  vehicleSprite.reset();
  vehicleSpriteBG.reset();
  const ConfigVehicle* row = GameConfigMgr->VehiclesConfig.GetVehicleConfig(vehicleID);
  if (!row) {
    engine::Log::Error("!!!!!!!!!!!!!!!!!GetVehicleImages() ID not exist!!!!!!!!!!!!!!!!!!!!");
    return;
  }
  vehicleSprite = ConfigSheet::LoadSprite(row->IconPath);
  vehicleSpriteBG = ConfigSheet::LoadSprite(row->IconBGPath);
}

// Add-on items.

void KorvaneGameCommercializationManager::GetAssembleGameObject(std::int32_t itemID,
                                                                engine::GameObject*& itemGO) const {
  // Set before any early exit, so the caller sees null for an unknown ID or a template that did
  // not load.
  itemGO = nullptr;
  const ConfigAssembleItem* row = GameConfigMgr->AssembleItemsConfig.GetAssembleItemConfig(itemID);
  if (!row) {
    engine::Log::Error("!!!!!!!!!!!!!!!!!GetAssembleGameObject() ID not exist!!!!!!!!!!!!!!!!!!!!");
    return;
  }
  const engine::Template prefab = engine::Resources::LoadTemplate(row->PrefabPath);
  if (prefab) itemGO = engine::Instantiate(prefab);
}

void KorvaneGameCommercializationManager::GetAssembleImages(std::int32_t itemID,
                                                            std::optional<engine::Sprite>& itemSprite,
                                                            std::optional<engine::Sprite>& itemSpriteBG) const {
  // As with the vehicle pictures, a failed lookup must not leave the sprites of an earlier item
  // behind.
  itemSprite.reset();
  itemSpriteBG.reset();
  const ConfigAssembleItem* row = GameConfigMgr->AssembleItemsConfig.GetAssembleItemConfig(itemID);
  if (!row) {
    engine::Log::Error("!!!!!!!!!!!!!!!!!GetAssembleImages() ID not exist!!!!!!!!!!!!!!!!!!!!");
    return;
  }
  itemSprite = ConfigSheet::LoadSprite(row->IconPath);
  itemSpriteBG = ConfigSheet::LoadSprite(row->IconBGPath);
}

void KorvaneGameCommercializationManager::OnUnlockAssembleItem(std::int32_t itemID) {
  if (LockedAssembleItemIDs.empty()) return;
  // Removal from the locked list doubles as the check: an ID that is unknown or already unlocked
  // is not found there, so it never reaches the save.
  if (!RemoveFirst(LockedAssembleItemIDs, itemID)) {
    engine::Log::Warning("KorvaneGameCommercializationManager.OnUnlockAssembleItem(): item " +
                         std::to_string(itemID) + " is not locked; nothing is unlocked");
    return;
  }
  GameDataSerializationMgr->AssembleItemsSerialization.UnlockAssembleItem(itemID);
  GameDataSerializationMgr->SaveFiles({GameDataSerializationManager::FileName_AssembleItems});
}

std::vector<std::int32_t> KorvaneGameCommercializationManager::GetUnlockAssembleItemIDs() const {
  std::vector<std::int32_t> ids;
  // The IDs follow the order of the save records, not that of the config sheet.
  for (const SerializationAssembleItem& item : GameDataSerializationMgr->AssembleItemsSerialization.Records())
    ids.push_back(item.ID);
  return ids;
}

std::int32_t KorvaneGameCommercializationManager::GetAssembleItemPos(std::int32_t itemID) const {
  return GameConfigMgr->AssembleItemsConfig.GetAssembleItemPos(itemID);
}

// Garage items.

bool KorvaneGameCommercializationManager::IsGarageItemLocked(std::int32_t ID) const {
  // The list holds only IDs from the config, so an ID that the config does not know is reported as
  // not locked.
  return Contains(LockedGarageItemIDs, ID);
}

bool KorvaneGameCommercializationManager::IsGarageItemBuildFinish(std::int32_t ID) const {
  SerializationGarageItem item;
  // The lookup comes first because it fills the item; without a record the result is false and the
  // flag is not read.
  return GameDataSerializationMgr->GarageItemsSerialization.GetGarageItem(ID, item) && item.IsBuildFinished;
}

const ConfigGarageItem* KorvaneGameCommercializationManager::GetConfigGarageItem(std::int32_t ID) const {
  return GameConfigMgr->GarageItemsConfig.GetGarageItemConfig(ID);
}

const std::vector<ConfigGarageItem>& KorvaneGameCommercializationManager::GetConfigGarageItems() const {
  return GameConfigMgr->GarageItemsConfig.ConfigGarageItems;
}

bool KorvaneGameCommercializationManager::GetUnlockedGarageItem(std::int32_t ID,
                                                                SerializationGarageItem& outGarageItem) const {
  return GameDataSerializationMgr->GarageItemsSerialization.GetGarageItem(ID, outGarageItem);
}

const ConfigGarageItem* KorvaneGameCommercializationManager::GetFirstLockedCoinGarageItem() const {
  // "First" means first in sheet order, not cheapest or lowest ID. Rows with an UnlockCoin of 0
  // are passed over even when locked. The returned pointer refers into the config's own vector, so
  // it must not be kept across a change to that vector.
  for (const ConfigGarageItem& row : GetConfigGarageItems())
    if (row.UnlockCoin > 0 && IsGarageItemLocked(row.ID)) return &row;
  return nullptr;
}

void KorvaneGameCommercializationManager::UnlockGarageItem(std::int32_t ID) {
  // The result is ignored, so unlike a vehicle unlock this goes on to the record even for an ID
  // that was not in the list. There is no SaveFiles call here; SaveGarageDataToFile makes it for
  // the garage data.
  RemoveFirst(LockedGarageItemIDs, ID);
  GameDataSerializationMgr->GarageItemsSerialization.UnlockGarageItem(ID);
}

void KorvaneGameCommercializationManager::BuildGarageItem(std::int32_t ID,
                                                          const SerializationGarageItem& garageItem) {
  GameDataSerializationMgr->GarageItemsSerialization.BuildGarageItem(ID, garageItem);
}

void KorvaneGameCommercializationManager::BuildGarageItemByCoin(std::int32_t ID, std::int32_t coinPaid) {
  // Coins and ads are separate amounts of one build call; a coin payment passes 0 for the ads, and
  // BuildGarageItemByAd does the reverse.
  GameDataSerializationMgr->GarageItemsSerialization.BuildGarageItem(ID, coinPaid, 0);
}

void KorvaneGameCommercializationManager::BuildGarageItemByAd(std::int32_t ID, std::int32_t AdPaid) {
  GameDataSerializationMgr->GarageItemsSerialization.BuildGarageItem(ID, 0, AdPaid);
}

void KorvaneGameCommercializationManager::FinishBuildGarageItem(std::int32_t ID) {
  GameDataSerializationMgr->GarageItemsSerialization.FinishBuildGarageItem(ID);
}

// The build progress and the coins paid for it land together.
void KorvaneGameCommercializationManager::SaveGarageDataToFile() {
  GameDataSerializationMgr->SaveFiles({GameDataSerializationManager::FileName_GarageItems,
                                       GameDataSerializationManager::FileName});
}

// Offers and first-use flags.

bool KorvaneGameCommercializationManager::IsGarageNeedShow() const {
  // With the garage test enabled, level 1 still gives false and level 2 is the first to give true.
  return GameConfigMgr->EnableGarageTest() && CurrentLevel() > 1;
}

bool KorvaneGameCommercializationManager::IsRewardTankNeedAd() const {
  // False while the saved value is 0, so the first use needs no ad; OnUseRewardTank sets it to 1,
  // and from then on the answer is true.
  return GameDataSerializationMgr->LifetimeDataCollector.SavedItemTankUsed > 0;
}

bool KorvaneGameCommercializationManager::IsRewardPlaneNeedAd() const {
  return GameDataSerializationMgr->LifetimeDataCollector.SavedItemPlaneUsed > 0;
}

bool KorvaneGameCommercializationManager::IsFirstUseGarage() const {
  return GameDataSerializationMgr->LifetimeDataCollector.SavedGarageUsed == 0;
}

namespace {
void MarkUsedOnce(GameDataSerializationManager& save, std::int32_t& flag) {
  // The flag is a reference into the lifetime data, so setting it changes the record that is then
  // saved. Returning early when it is already 1 avoids a file write on every later use.
  if (flag == 1) return;
  flag = 1;
  save.SaveLifetimeData();
}
}  // namespace

void KorvaneGameCommercializationManager::OnUseRewardTank() {
  MarkUsedOnce(*GameDataSerializationMgr, GameDataSerializationMgr->LifetimeDataCollector.SavedItemTankUsed);
}

void KorvaneGameCommercializationManager::OnUseRewardPlane() {
  MarkUsedOnce(*GameDataSerializationMgr, GameDataSerializationMgr->LifetimeDataCollector.SavedItemPlaneUsed);
}

void KorvaneGameCommercializationManager::OnUseGarage() {
  MarkUsedOnce(*GameDataSerializationMgr, GameDataSerializationMgr->LifetimeDataCollector.SavedGarageUsed);
}

// Level flow.

void KorvaneGameCommercializationManager::OnLevelEndSettleBase(GameState inagmeState) {
  LifetimeData& data = GameDataSerializationMgr->LifetimeDataCollector;
  switch (inagmeState) {
    case GameState::Completed:
      // Completing level 7 stores 8 as the level to continue from and starts its attempts at 1, so
      // the count includes the attempt about to be played.
      data.SavedLevelIndex = CurrentLevel() + 1;
      data.SavedLevelAttemptCount = 1;
      GameDataSerializationMgr->SaveLifetimeData();
      break;
    case GameState::GameOver:
      // The level stays the same and only the attempt number rises: two failures after a count of
      // 1 give 3.
      data.SavedLevelAttemptCount += 1;
      GameDataSerializationMgr->SaveLifetimeData();
      break;
    // States that do not end a run, such as PlayingGarage, change nothing and cause no save.
    default:
      break;
  }
}

std::string KorvaneGameCommercializationManager::GetSceneName(std::int32_t abIndex, std::int32_t levelIndex) const {
  // In edit mode both indexes are ignored and one fixed scene is used, which is why GetSceneCount
  // answers 1 in that mode. The two checks must stay in agreement.
  if (IsGameModeEdit()) return std::string(GameConfigManager::EditLevelName);
  return GameConfigMgr->LevelsConfig.GetSceneName(abIndex, levelIndex);
}

std::int32_t KorvaneGameCommercializationManager::GetSceneCount(std::int32_t abIndex) const {
  if (IsGameModeEdit()) return 1;
  return GameConfigMgr->LevelsConfig.GetSceneCount(abIndex);
}

bool KorvaneGameCommercializationManager::IsGameModeEdit() const {
  return GameConfigMgr->GameMode == GameConfigMode::Edit;
}

void KorvaneGameCommercializationManager::SetGameMode(GameConfigMode targetMode) {
  // Takes effect at the next scene query, since GetSceneName and GetSceneCount read the mode on
  // each call; a scene already loaded is not touched here.
  GameConfigMgr->GameMode = targetMode;
}

}  // namespace Korvane
