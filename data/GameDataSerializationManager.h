#pragma once
// The player's persistent data: five save files loaded (and migrated from older layouts)
// at start-up and written again whenever the game changes what a file holds.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/kit/MulticastAction.h"
#include "data/GameDataSerializationAssembleItems.h"
#include "data/GameDataSerializationGarageItems.h"
#include "data/GameDataSerializationVehicles.h"
#include "data/LevelData.h"
#include "data/SaveFileNames.h"
#include "data/SaveRecords.h"
#include "engine/core/Component.h"
#include "engine/storage/SaveFile.h"

namespace Korvane {

class GameDataSerializationManager : public engine::Component {
 public:
  static constexpr std::string_view FileName = SaveFileNames::kMain;
  static constexpr std::string_view FileName_Vehicles = SaveFileNames::kVehicles;
  static constexpr std::string_view FileName_AssembleItems = SaveFileNames::kAssembleItems;
  static constexpr std::string_view FileName_Settings = SaveFileNames::kSettings;
  static constexpr std::string_view FileName_GarageItems = SaveFileNames::kGarageItems;

  static constexpr std::string_view KeySavedFristEnterGame = "SavedFristEnterGame";
  static constexpr std::string_view KeyLifetimeData = "LifetimeData";
  static constexpr std::string_view KeySavedLevelIndex = "SavedLevelIndex";
  static constexpr std::string_view KeySavedLevelAttemptCount = "SavedLevelAttemptCount";
  static constexpr std::string_view KeySavedNumEarnedCoins = "SavedNumEarnedCoins";
  static constexpr std::string_view KeySavedPropertyStrengthLevel = "SavedPropertyStrengthLevel";
  static constexpr std::string_view KeySavedPropertySpeedLevel = "SavedPropertySpeedLevel";
  static constexpr std::string_view KeySavedPropertyBalanceLevel = "SavedPropertyBalanceLevel";
  static constexpr std::string_view KeySavedItemTankUsed = "SavedItemTankUsed";
  static constexpr std::string_view KeySavedItemPlaneUsed = "SavedItemPlaneUsed";
  static constexpr std::string_view KeySavedGarageUsed = "SavedGarageUsed";
  static constexpr std::string_view KeyUICaption = "UICaption";
  static constexpr std::string_view KeySound = "Sound";
  static constexpr std::string_view KeyVibration = "Vibration";
  static constexpr std::string_view KeyVersion = "Version";
  static constexpr std::int32_t Version = static_cast<std::int32_t>(SerializationVersion::VersionNow);

  // Handlers take (old count, delta); raised before the new count is stored.
  inline static MulticastAction<int, int> actionEarnedCoinsCountChange;

  // Defaults, load or migrate, then the audio and haptics switches.
  void OnInit();
  void LoadFromFile();
  void LoadMainFile();
  void LoadSettingsFile();
  void LoadSettingsDataFromFile(std::string_view settingsFileName);

  // Replaces all five files as one set; false (logged) when it could not be written, and
  // the old files then stand.
  bool SaveToFile();
  bool SaveLifetimeData() { return SaveMainFile(); }
  bool SavePropertyData() { return SaveMainFile(); }
  bool SaveMainFile();
  bool SaveItemVehicleData() { return SaveMainFile(); }
  bool SaveGarageData() { return SaveMainFile(); }
  // Writes the named save files from memory as one set: changes that belong together (the
  // garage list and the coins paid for it) land together or not at all. While a migration
  // is still unwritten, every write is the whole set, so that no file of the current layout
  // lands beside an old main file whose version would win at the next start.
  bool SaveFiles(std::initializer_list<std::string_view> files);
  bool SaveSettingsData(std::string_view settingFileName);
  void DeleteOldFile();
  void InitLevelData() { LevelDataCollector.Init(); }

  std::int32_t NumEarnedCoins() const { return LifetimeDataCollector.SavedNumEarnedCoins; }
  void SetNumEarnedCoins(std::int32_t value);
  const std::string& UserName() const { return LifetimeDataCollector.SavedUserName; }
  void SetUserName(std::string name) { LifetimeDataCollector.SavedUserName = std::move(name); }
  std::int32_t UserRank() const { return LifetimeDataCollector.SavedUserRank; }
  void SetUserRank(std::int32_t rank) { LifetimeDataCollector.SavedUserRank = rank; }
  std::int32_t NumEarnedGiantBlock() const { return LifetimeDataCollector.SaveNumEarnedGiantBlock; }
  void SetNumEarnedGiantBlock(std::int32_t count) { LifetimeDataCollector.SaveNumEarnedGiantBlock = count; }

  bool SoundOn() const { return UICaption.SoundOn == 1; }
  void SetSoundOn(bool on);
  bool VibrationOn() const { return UICaption.VibrationOn != 0; }
  void SetVibrationOn(bool on);

  bool HasShowSettlementInterstitialAd() const { return LevelDataCollector.hasShowSettlementInterstitialAd; }
  void SetHasShowSettlementInterstitialAd(bool v) { LevelDataCollector.hasShowSettlementInterstitialAd = v; }
  std::int32_t UnlockIDShowedInRewardGetView() const { return LevelDataCollector.unlockIDShowedInRewardGetView; }
  void SetUnlockIDShowedInRewardGetView(std::int32_t id) { LevelDataCollector.unlockIDShowedInRewardGetView = id; }
  std::int32_t UnlockIDAtLevelInit() const { return LevelDataCollector.unlockIDAtLevelInit; }
  void SetUnlockIDAtLevelInit(std::int32_t id) { LevelDataCollector.unlockIDAtLevelInit = id; }

  // The folder of the save files; the player's data folder unless set before OnInit.
  void SetSaveFolder(std::filesystem::path folder);
  engine::SaveFile& Saves() { return saves_; }

  GameDataSerializationVehicles VehiclesSerialization;
  GameDataSerializationAssembleItems AssembleItemsSerialization;
  GameDataSerializationGarageItems GarageItemsSerialization;
  LevelData LevelDataCollector;
  LifetimeData LifetimeDataCollector;
  CaptionData UICaption;
  std::int32_t LastVersion = 0;

 private:
  using Loader = void (GameDataSerializationManager::*)();
  void LoadFromFile_Imp_1_0();
  void LoadFromFile_Imp_1_5();
  void LoadFromFile_Imp_1_6();
  void LoadFromFile_Imp_1_7();
  void LoadFromFile_Imp_1_8();
  void LoadFromFile_Imp_1_9();
  void LoadFromFile_Imp_2_0();
  void LoadFromFile_Imp_2_1();
  static constexpr std::array<Loader, 8> LoadFromFileImps = {
      &GameDataSerializationManager::LoadFromFile_Imp_1_0,
      &GameDataSerializationManager::LoadFromFile_Imp_1_5,
      &GameDataSerializationManager::LoadFromFile_Imp_1_6,
      &GameDataSerializationManager::LoadFromFile_Imp_1_7,
      &GameDataSerializationManager::LoadFromFile_Imp_1_8,
      &GameDataSerializationManager::LoadFromFile_Imp_1_9,
      &GameDataSerializationManager::LoadFromFile_Imp_2_0,
      &GameDataSerializationManager::LoadFromFile_Imp_2_1,
  };

  void ReadOldKey(std::string_view file, std::string_view key, std::int32_t& field,
                  engine::FieldRange range);
  void ReadOldKeys(int upToVersion);
  void LoadVehicleList() { VehiclesSerialization.LoadFromFile(saves_); }
  void LoadGarageList() { GarageItemsSerialization.LoadFromFile(saves_); }
  void LoadAssembleList() { AssembleItemsSerialization.LoadFromFile(saves_); }
  void LoadWhatCanBeRead(bool hasRecord);
  void MigrateToCurrentVersion();
  bool AnyOtherFilePresent() const;
  void ApplyListenerVolume() const;
  void ApplyHapticsSwitch() const;

  engine::SaveFile saves_{""};
  bool folderSet_ = false;
  // The migration's write failed: the files still hold the old layout.
  bool migrationUnwritten_ = false;
  bool mainRecordRead_ = false;
};

}  // namespace Korvane
