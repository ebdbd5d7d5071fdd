#include "data/GameDataSerializationManager.h"


#include <system_error>

#include "core/kit/RZUtilities.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/haptics/Haptics.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Korvane {

ENGINE_COMPONENT(GameDataSerializationManager);
namespace {

// Suffix of the new files a replacement writes before it swaps them in.
constexpr std::string_view kStagedSuffix = ".new";

// The order the files are swapped in: the main file last, since its version decides
// whether a later start migrates again.
constexpr std::array<std::string_view, 5> kReplaceOrder = {
    SaveFileNames::kSettings, SaveFileNames::kVehicles, SaveFileNames::kGarageItems,
    SaveFileNames::kAssembleItems, SaveFileNames::kMain};

std::string Staged(std::string_view file) { return std::string(file) + std::string(kStagedSuffix); }

}  // namespace

void GameDataSerializationManager::SetSaveFolder(std::filesystem::path folder) {
  saves_ = engine::SaveFile(std::move(folder));
  folderSet_ = true;
}

void GameDataSerializationManager::OnInit() {
  if (!folderSet_) SetSaveFolder(engine::Application::persistentDataPath());
  LifetimeDataCollector.Init();
  UICaption.Init();
  VehiclesSerialization.Init(this);
  GarageItemsSerialization.Init(this);
  AssembleItemsSerialization.Init(this);
  LoadFromFile();
  if (UICaption.SoundOn == 0) ApplyListenerVolume();
  ApplyHapticsSwitch();
}

bool GameDataSerializationManager::FilePresent(std::string_view file) const {
  std::error_code ec;
  return std::filesystem::exists(saves_.Folder() / std::string(file), ec);
}

bool GameDataSerializationManager::AnyOtherFilePresent() const {
  return FilePresent(FileName_Settings) || FilePresent(FileName_Vehicles) ||
         FilePresent(FileName_GarageItems) || FilePresent(FileName_AssembleItems);
}

void GameDataSerializationManager::LoadFromFile() {
  FinishInterruptedReplace();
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
      LoadMainFile();
      stored = LifetimeDataCollector.SavedVersion;
      versioned = true;
    }
  }

  if (stored >= 1 && stored <= Version) {
    (this->*LoadFromFileImps[static_cast<size_t>(stored - 1)])();
    LastVersion = stored;
  } else if (versioned) {
    // A newer save (after a downgrade) or a damaged number: rewriting the files from the
    // defaults would wipe the player's progress, so they are kept and read as far as they go.
    engine::Log::Warning("GameDataSerializationManager: save version " + std::to_string(stored) +
                         " is not known; the save files are kept and read as far as possible");
    LoadWhatCanBeRead(hasRecord);
    LastVersion = stored;
    return;
  }

  if (LastVersion >= Version) return;

  if (LastVersion == 0 && AnyOtherFilePresent()) {
    // The main file is missing or damaged (a damaged one was moved aside) but others remain:
    // they still hold the player's unlocks and settings, so they are read, not replaced.
    engine::Log::Warning(
        "GameDataSerializationManager: the main save file is missing or unreadable; the other "
        "save files are kept and a new main file is written");
    LoadWhatCanBeRead(false);
    LifetimeDataCollector.SavedVersion = Version;
    SaveMainFile();
    if (!saves_.KeyExists(KeyUICaption, FileName_Settings)) SaveSettingsData(FileName_Settings);
    return;
  }
  MigrateToCurrentVersion();
}

void GameDataSerializationManager::MigrateToCurrentVersion() {
  if (LifetimeDataCollector.SavedUserRank == 0) {
    LifetimeDataCollector.SavedUserName = "You";
    LifetimeDataCollector.SavedUserRank = 15000;
    LifetimeDataCollector.SaveNumEarnedGiantBlock = 0;
  }
  LifetimeDataCollector.SavedVersion = Version;
  SaveToFile();
}

void GameDataSerializationManager::LoadWhatCanBeRead(bool hasRecord) {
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
  if (saves_.KeyExists(KeyLifetimeData, FileName))
    LifetimeDataCollector = saves_.Load<LifetimeData>(KeyLifetimeData, FileName, LifetimeDataCollector);
}

void GameDataSerializationManager::LoadSettingsFile() {
  if (saves_.KeyExists(KeyUICaption, FileName_Settings))
    UICaption = saves_.Load<CaptionData>(KeyUICaption, FileName_Settings, UICaption);
}

void GameDataSerializationManager::LoadSettingsDataFromFile(std::string_view settingsFileName) {
  if (saves_.KeyExists(KeySound, settingsFileName))
    UICaption.SoundOn = saves_.Load<std::int32_t>(KeySound, settingsFileName, UICaption.SoundOn);
  if (saves_.KeyExists(KeyVibration, settingsFileName))
    UICaption.VibrationOn = saves_.Load<std::int32_t>(KeyVibration, settingsFileName, UICaption.VibrationOn);
}

void GameDataSerializationManager::ReadOldKey(std::string_view key, std::int32_t& field) {
  if (saves_.KeyExists(key, FileName)) field = saves_.Load<std::int32_t>(key, FileName, field);
}

// The single values of the old main file, as far as the layout of that version had them.
void GameDataSerializationManager::ReadOldKeys(int upToVersion) {
  LifetimeData& d = LifetimeDataCollector;
  ReadOldKey(KeySavedFristEnterGame, d.SavedFristEnterGame);
  ReadOldKey(KeySavedLevelIndex, d.SavedLevelIndex);
  ReadOldKey(KeySavedLevelAttemptCount, d.SavedLevelAttemptCount);
  ReadOldKey(KeySavedNumEarnedCoins, d.SavedNumEarnedCoins);
  if (upToVersion < 2) return;
  ReadOldKey(KeySavedPropertyStrengthLevel, d.SavedPropertyStrengthLevel);
  ReadOldKey(KeySavedPropertySpeedLevel, d.SavedPropertySpeedLevel);
  ReadOldKey(KeySavedPropertyBalanceLevel, d.SavedPropertyBalanceLevel);
  if (upToVersion < 4) return;
  ReadOldKey(KeySavedItemTankUsed, d.SavedItemTankUsed);
  ReadOldKey(KeySavedItemPlaneUsed, d.SavedItemPlaneUsed);
  if (upToVersion < 5) return;
  ReadOldKey(KeySavedGarageUsed, d.SavedGarageUsed);
}

void GameDataSerializationManager::LoadFromFile_Imp_1_0() { ReadOldKeys(1); }

void GameDataSerializationManager::LoadFromFile_Imp_1_5() {
  ReadOldKeys(2);
  LoadVehicleList();
}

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

bool GameDataSerializationManager::WriteAllFilesTo(std::string_view suffix) {
  auto name = [&](std::string_view file) { return std::string(file) + std::string(suffix); };
  // The main file is written last: its presence marks a complete set.
  return saves_.Save(KeyUICaption, UICaption, name(FileName_Settings)) &&
         VehiclesSerialization.SaveToFile(name(FileName_Vehicles)) &&
         GarageItemsSerialization.SaveToFile(name(FileName_GarageItems)) &&
         AssembleItemsSerialization.SaveToFile(name(FileName_AssembleItems)) &&
         saves_.Save(KeyLifetimeData, LifetimeDataCollector, name(FileName));
}

bool GameDataSerializationManager::SaveToFile() {
  // Each new file starts empty, so no key of an older layout survives into it.
  for (std::string_view file : kReplaceOrder) saves_.DeleteFile(Staged(file));
  if (!WriteAllFilesTo(kStagedSuffix)) {
    engine::Log::Error(
        "GameDataSerializationManager: the save files could not all be written; the old ones "
        "are kept");
    for (std::string_view file : kReplaceOrder) saves_.DeleteFile(Staged(file));
    return false;
  }
  FinishInterruptedReplace();
  return true;
}

// Swaps a complete set of new files in. A set without its main file was cut short while it
// was written and is dropped; the old files then still stand.
void GameDataSerializationManager::FinishInterruptedReplace() {
  const std::string stagedMain = Staged(FileName);
  if (!FilePresent(stagedMain)) {
    for (std::string_view file : kReplaceOrder)
      if (FilePresent(Staged(file))) saves_.DeleteFile(Staged(file));
    return;
  }
  for (std::string_view file : kReplaceOrder) {
    if (!FilePresent(Staged(file))) continue;  // swapped in before an interruption
    std::error_code ec;
    std::filesystem::rename(saves_.Folder() / Staged(file), saves_.Folder() / std::string(file), ec);
    if (ec) {
      engine::Log::Error("GameDataSerializationManager: could not replace '" + std::string(file) +
                         "': " + ec.message());
      return;  // the rest is swapped in by the next start
    }
  }
}

bool GameDataSerializationManager::SaveMainFile() {
  return saves_.Save(KeyLifetimeData, LifetimeDataCollector, FileName);
}

bool GameDataSerializationManager::SaveSettingsData(std::string_view settingFileName) {
  return saves_.Save(KeyUICaption, UICaption, settingFileName);
}

void GameDataSerializationManager::DeleteOldFile() {
  saves_.DeleteFile(FileName);
  saves_.DeleteFile(FileName_Settings);
  saves_.DeleteFile(FileName_Vehicles);
  saves_.DeleteFile(FileName_GarageItems);
  saves_.DeleteFile(FileName_AssembleItems);
}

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
  ApplyHapticsSwitch();
}

void GameDataSerializationManager::ApplyListenerVolume() const {
  engine::AudioListener::set_volume(SoundOn() ? 1.0f : 0.0f);
}

void GameDataSerializationManager::ApplyHapticsSwitch() const {
  engine::Haptics::Current().SetActive(VibrationOn());
}

}  // namespace Korvane
