/*
 * Loads the player's save files at start-up, brings older layouts to the current one and writes
 * changes back. LoadFromFile finds a version number and picks a loader by it; where the layout is
 * older or the number is damaged, MigrateToCurrentVersion rewrites the files. Saving the regular
 * files goes through SaveFiles, which stages the wanted ones from memory and commits them as one
 * set. A migration that could not be written is remembered in a flag that widens later saves.
 * OnInit has to run before the data is used.
 */
#include "data/GameDataSerializationManager.h"

#include <algorithm>

#include "core/kit/RZUtilities.h"
#include "data/GameConfigManager.h"
#include "data/GameConfigRanks.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/haptics/Haptics.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Korvane {

ENGINE_COMPONENT(GameDataSerializationManager);
namespace {

// Handed to Recover, so it has to name the same five files that SaveToFile writes.
constexpr std::array<std::string_view, 5> kAllFiles = {
    SaveFileNames::kMain, SaveFileNames::kSettings, SaveFileNames::kVehicles,
    SaveFileNames::kGarageItems, SaveFileNames::kAssembleItems};

// The range for saved property levels must end where the game's own limits do, or ReadOldKey would
// turn down a level the player had properly reached.
static_assert(SaveRanges::kPropertyLevel.max == GameConfigManager::PropertyStrengthLevelMax &&
              SaveRanges::kPropertyLevel.max == GameConfigManager::PropertySpeedLevelMax &&
              SaveRanges::kPropertyLevel.max == GameConfigManager::PropertyBalanceLevelMax);
static_assert(SaveRanges::kRank.max == GameConfigRanks::RankMax);

}  // namespace

void GameDataSerializationManager::SetSaveFolder(std::filesystem::path folder) {
  saves_ = engine::SaveFile(std::move(folder));
  folderSet_ = true;
}

void GameDataSerializationManager::OnInit() {
  if (!folderSet_) SetSaveFolder(engine::Application::persistentDataPath());
  // Defaults go in before the load, because an old key that is missing or out of range leaves its
  // field as it is.
  LifetimeDataCollector.Init();
  UICaption.Init();
  VehiclesSerialization.Init(saves_);
  GarageItemsSerialization.Init(saves_);
  AssembleItemsSerialization.Init(saves_);
  LoadFromFile();
  // The listener volume is touched only when the sound is stored as off, while the haptics switch
  // is applied either way.
  if (UICaption.SoundOn == 0) ApplyListenerVolume();
  ApplyHapticsSwitch();
}

bool GameDataSerializationManager::AnyOtherFilePresent() const {
  return saves_.FileExists(FileName_Settings) || saves_.FileExists(FileName_Vehicles) ||
         saves_.FileExists(FileName_GarageItems) || saves_.FileExists(FileName_AssembleItems);
}

void GameDataSerializationManager::LoadFromFile() {
  // A set of writes that a kill cut short is finished or dropped before anything is read.
  saves_.Recover(kAllFiles);
  mainRecordRead_ = false;
  LastVersion = 0;
  std::int32_t stored = 0;
  bool versioned = false;  // the main file names a version, known or not
  bool hasRecord = false;
  if (saves_.FileExists(FileName)) {
    hasRecord = saves_.KeyExists(KeyLifetimeData, FileName);
    if (saves_.KeyExists(KeyVersion, FileName)) {
      stored = saves_.Load<std::int32_t>(KeyVersion, FileName, 0);
      versioned = true;
    } else if (hasRecord) {
      // Without a Version key the number sits inside the record, which must be loaded to get at
      // it; the chosen loader's own call to LoadMainFile then returns at once.
      LoadMainFile();
      stored = LifetimeDataCollector.SavedVersion;
      versioned = true;
    }
  }

  // Versions count from 1 and the loader table from 0, so a stored 3 runs LoadFromFileImps[2],
  // which is LoadFromFile_Imp_1_6. Version must therefore not exceed the number of loaders.
  if (stored >= 1 && stored <= Version) {
    (this->*LoadFromFileImps[static_cast<size_t>(stored - 1)])();
    LastVersion = stored;
  } else if (versioned && stored > Version) {
    // A newer save (after a downgrade): rewriting the files from the defaults would wipe the
    // player's progress, so they are kept and read as far as they go.
    engine::Log::Warning("GameDataSerializationManager: save version " + std::to_string(stored) +
                         " is not known; the save files are kept and read as far as possible");
    LoadWhatCanBeRead(hasRecord);
    LastVersion = stored;
    return;
  } else if (versioned) {
    // No layout ever wrote 0 or less: a damaged number. What still reads is kept and migrated,
    // and the main file as it was is kept aside first.
    engine::Log::Warning("GameDataSerializationManager: save version " + std::to_string(stored) +
                         " is damaged; what can be read is migrated to version " +
                         std::to_string(Version));
    saves_.KeepAside(FileName, "save version " + std::to_string(stored));
    LoadWhatCanBeRead(hasRecord);
    MigrateToCurrentVersion();
    return;
  }

  // A save in the current layout is finished here. What goes on is an older layout, a first start,
  // or a main file that named no version.
  if (LastVersion >= Version) return;

  if (LastVersion == 0 && AnyOtherFilePresent()) {
    // The main file is missing or damaged (a damaged one was moved aside) but others remain:
    // they still hold the player's unlocks and settings, so they are read, not replaced.
    engine::Log::Warning(
        "GameDataSerializationManager: the main save file is missing or unreadable; the other "
        "save files are kept and a new main file is written");
    // A record would have supplied a version, so there is none here and the old single keys are
    // tried instead.
    LoadWhatCanBeRead(false);
    LifetimeDataCollector.SavedVersion = Version;
    // Old Sound and Vibration keys have just been read into UICaption. They must be rewritten
    // under the current key, because the loaders from 2.0 on look for nothing else in the settings
    // file.
    const bool settingsCurrent = saves_.KeyExists(KeyUICaption, FileName_Settings);
    if (settingsCurrent)
      SaveFiles({FileName});
    else
      SaveFiles({FileName, FileName_Settings});
    return;
  }
  MigrateToCurrentVersion();
}

void GameDataSerializationManager::MigrateToCurrentVersion() {
  // A rank of 0 lies below the lowest rank, 1, and is taken to mean that the leaderboard values
  // were not set yet; with another rank, the saved name, rank and block count all stay.
  if (LifetimeDataCollector.SavedUserRank == 0) {
    LifetimeDataCollector.SavedUserName = "You";
    LifetimeDataCollector.SavedUserRank = 15000;
    LifetimeDataCollector.SaveNumEarnedGiantBlock = 0;
  }
  // Set before the write because SaveFiles stores no separate Version key: the next start takes
  // the number from this record.
  LifetimeDataCollector.SavedVersion = Version;
  // The old files stay until the whole new set is in place (no delete first). When it cannot
  // be written, every later write retries the whole set.
  migrationUnwritten_ = true;
  if (!SaveToFile())
    engine::Log::Error("GameDataSerializationManager: the migrated save could not be written; "
                       "the old files are kept and the next save writes all five again");
}

void GameDataSerializationManager::LoadWhatCanBeRead(bool hasRecord) {
  // No loader fits here, so what each file contains decides how it is read. Without a record, the
  // fullest set of old single keys is tried, and absent ones change nothing.
  if (hasRecord)
    LoadMainFile();
  else
    ReadOldKeys(static_cast<int>(SerializationVersion::Version_1_8));
  if (saves_.KeyExists(KeyUICaption, FileName_Settings))
    LoadSettingsFile();
  else
    LoadSettingsDataFromFile(FileName_Settings);
  LoadVehicleList();
  LoadGarageList();
  LoadAssembleList();
}

void GameDataSerializationManager::LoadMainFile() {
  // Read once per load: the version check has read it already when a loader asks again.
  if (mainRecordRead_) return;
  mainRecordRead_ = true;
  if (saves_.KeyExists(KeyLifetimeData, FileName))
    LifetimeDataCollector = saves_.Load<LifetimeData>(KeyLifetimeData, FileName, LifetimeDataCollector);
}

void GameDataSerializationManager::LoadSettingsFile() {
  if (saves_.KeyExists(KeyUICaption, FileName_Settings))
    UICaption = saves_.Load<CaptionData>(KeyUICaption, FileName_Settings, UICaption);
}

void GameDataSerializationManager::LoadSettingsDataFromFile(std::string_view settingsFileName) {
  ReadOldKey(settingsFileName, KeySound, UICaption.SoundOn, SaveRanges::kFlag);
  ReadOldKey(settingsFileName, KeyVibration, UICaption.VibrationOn, SaveRanges::kFlag);
}

void GameDataSerializationManager::ReadOldKey(std::string_view file, std::string_view key,
                                              std::int32_t& field, engine::FieldRange range) {
  if (!saves_.KeyExists(key, file)) return;
  const std::int32_t value = saves_.Load<std::int32_t>(key, file, field);
  // A bad value is dropped, not clamped: a property level of 60 against the maximum of 50 leaves
  // the field as it was instead of setting it to 50.
  if (value < range.min || value > range.max) {
    engine::Log::Warning("GameDataSerializationManager: '" + std::string(key) + "' in '" +
                         std::string(file) + "' is " + std::to_string(value) + ", not from " +
                         std::to_string(range.min) + " to " + std::to_string(range.max) +
                         "; the default is kept");
    saves_.KeepAside(file, "'" + std::string(key) + "' out of range");
    return;
  }
  field = value;
}

// The single values of the old main file, as far as the layout of that version had them.
void GameDataSerializationManager::ReadOldKeys(int upToVersion) {
  using namespace SaveRanges;
  LifetimeData& d = LifetimeDataCollector;
  ReadOldKey(FileName, KeySavedFristEnterGame, d.SavedFristEnterGame, kFlag);
  ReadOldKey(FileName, KeySavedLevelIndex, d.SavedLevelIndex, kLevelIndex);
  ReadOldKey(FileName, KeySavedLevelAttemptCount, d.SavedLevelAttemptCount, kAttempts);
  ReadOldKey(FileName, KeySavedNumEarnedCoins, d.SavedNumEarnedCoins, kCount);
  // The single keys grew with the layouts, so reading stops at the first group a version lacked.
  // With upToVersion 3 this check passes and the next one returns: property levels are read, the
  // tank and plane flags are not.
  if (upToVersion < 2) return;
  ReadOldKey(FileName, KeySavedPropertyStrengthLevel, d.SavedPropertyStrengthLevel, kPropertyLevel);
  ReadOldKey(FileName, KeySavedPropertySpeedLevel, d.SavedPropertySpeedLevel, kPropertyLevel);
  ReadOldKey(FileName, KeySavedPropertyBalanceLevel, d.SavedPropertyBalanceLevel, kPropertyLevel);
  if (upToVersion < 4) return;
  ReadOldKey(FileName, KeySavedItemTankUsed, d.SavedItemTankUsed, kFlag);
  ReadOldKey(FileName, KeySavedItemPlaneUsed, d.SavedItemPlaneUsed, kFlag);
  if (upToVersion < 5) return;
  ReadOldKey(FileName, KeySavedGarageUsed, d.SavedGarageUsed, kFlag);
}

void GameDataSerializationManager::LoadFromFile_Imp_1_0() { ReadOldKeys(1); }

void GameDataSerializationManager::LoadFromFile_Imp_1_5() {
  ReadOldKeys(2);
  LoadVehicleList();
}

// Reads the same main-file keys as 1.5, since no group starts at 3; the settings file is what it
// adds.
void GameDataSerializationManager::LoadFromFile_Imp_1_6() {
  ReadOldKeys(3);
  LoadSettingsDataFromFile(FileName_Settings);
  LoadVehicleList();
}

void GameDataSerializationManager::LoadFromFile_Imp_1_7() {
  ReadOldKeys(4);
  LoadSettingsDataFromFile(FileName_Settings);
  LoadVehicleList();
}

void GameDataSerializationManager::LoadFromFile_Imp_1_8() {
  ReadOldKeys(5);
  LoadSettingsDataFromFile(FileName_Settings);
  LoadVehicleList();
  LoadGarageList();
}

// From this layout on the main file is one record, while the settings are still two single keys.
void GameDataSerializationManager::LoadFromFile_Imp_1_9() {
  LoadMainFile();
  LoadSettingsDataFromFile(FileName_Settings);
  LoadVehicleList();
  LoadGarageList();
}

void GameDataSerializationManager::LoadFromFile_Imp_2_0() {
  LoadMainFile();
  LoadSettingsFile();
  LoadVehicleList();
  LoadGarageList();
}

void GameDataSerializationManager::LoadFromFile_Imp_2_1() {
  LoadFromFile_Imp_2_0();
  LoadAssembleList();
}

bool GameDataSerializationManager::SaveToFile() {
  return SaveFiles({FileName, FileName_Settings, FileName_Vehicles, FileName_GarageItems,
                    FileName_AssembleItems});
}

bool GameDataSerializationManager::SaveFiles(std::initializer_list<std::string_view> files) {
  const bool all = migrationUnwritten_;
  auto wanted = [&](std::string_view file) {
    return all || std::find(files.begin(), files.end(), file) != files.end();
  };
  // Each file holds only its own key: no key of an older layout, nor one the game does not
  // know, is carried into the next write.
  engine::SaveFile::Set set = saves_.Begin();
  if (wanted(FileName)) set.Replace(FileName).Save(KeyLifetimeData, LifetimeDataCollector, FileName);
  if (wanted(FileName_Settings))
    set.Replace(FileName_Settings).Save(KeyUICaption, UICaption, FileName_Settings);
  if (wanted(FileName_Vehicles)) VehiclesSerialization.StageTo(set);
  if (wanted(FileName_GarageItems)) GarageItemsSerialization.StageTo(set);
  if (wanted(FileName_AssembleItems)) AssembleItemsSerialization.StageTo(set);
  if (!set.Commit()) {
    engine::Log::Error("GameDataSerializationManager: the save could not be written; the game's "
                       "data stays in memory for the next save");
    return false;
  }
  // Any successful commit may clear this, because while the flag was set the committed set held
  // all five files.
  migrationUnwritten_ = false;
  return true;
}

bool GameDataSerializationManager::SaveMainFile() { return SaveFiles({FileName}); }

bool GameDataSerializationManager::SaveSettingsData(std::string_view settingFileName) {
  // The regular file goes through SaveFiles so that an unwritten migration is taken along; another
  // name gets a set of its own and leaves the migration flag alone.
  if (settingFileName == FileName_Settings) return SaveFiles({FileName_Settings});
  return saves_.Begin().Replace(settingFileName).Save(KeyUICaption, UICaption, settingFileName).Commit();
}

void GameDataSerializationManager::DeleteOldFile() {
  // The data in memory is untouched, so a later SaveToFile writes it all again.
  saves_.DeleteFile(FileName);
  saves_.DeleteFile(FileName_Settings);
  saves_.DeleteFile(FileName_Vehicles);
  saves_.DeleteFile(FileName_GarageItems);
  saves_.DeleteFile(FileName_AssembleItems);
}

// Changes memory only, so the caller has to save the main file. Going from 500 to 350 hands the
// handlers 500 and -150, and a handler that asks NumEarnedCoins still gets 500.
void GameDataSerializationManager::SetNumEarnedCoins(std::int32_t value) {
  const std::int32_t old = LifetimeDataCollector.SavedNumEarnedCoins;
  if (actionEarnedCoinsCountChange.IsSet()) {
    // Wrapping difference: no signed overflow for extreme counts.
    const auto delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(old));
    RZUtilities::SafeExecute(actionEarnedCoinsCountChange, old, delta);
  }
  LifetimeDataCollector.SavedNumEarnedCoins = value;
}

void GameDataSerializationManager::SetSoundOn(bool on) {
  if (on == SoundOn()) return;
  UICaption.SoundOn = on ? 1 : 0;
  // The result is not checked: after a failed write the new switch still applies to this session
  // and waits in memory for the next save.
  SaveSettingsData(FileName_Settings);
  ApplyListenerVolume();
  // The one-shot channel was muted at start from the old switch: it follows the new one.
  if (KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance())
    if (root->GameSoundMgr) root->GameSoundMgr->SetSoundChannelOn(on);
}

void GameDataSerializationManager::SetVibrationOn(bool on) {
  if (on == VibrationOn()) return;
  UICaption.VibrationOn = on ? 1 : 0;
  SaveSettingsData(FileName_Settings);
  // Has to follow the change of the field, which ApplyHapticsSwitch reads back through
  // VibrationOn.
  ApplyHapticsSwitch();
}

void GameDataSerializationManager::ApplyListenerVolume() const {
  engine::AudioListener::set_volume(SoundOn() ? 1.0f : 0.0f);
}

void GameDataSerializationManager::ApplyHapticsSwitch() const {
  engine::Haptics::Current().SetActive(VibrationOn());
}

}  // namespace Korvane
