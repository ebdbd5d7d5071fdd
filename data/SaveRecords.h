#pragma once
// The records of the player's save files, stored under these type and field names.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/ConfigRecords.h"
#include "engine/storage/RecordFields.h"

namespace Korvane {

// Save layout versions; the loader table is indexed by version - 1.
enum class SerializationVersion : std::int32_t {
  Version_1_0 = 1,
  Version_1_5 = 2,
  Version_1_6 = 3,
  Version_1_7 = 4,
  Version_1_8 = 5,
  Version_1_9 = 6,
  Version_2_0 = 7,
  Version_2_1 = 8,
  VersionNow = 8,
  VersionStart = 1,
  COUNT = 8,
};

// What a stored number may be; anything else is logged and falls back.
namespace SaveRanges {
inline constexpr engine::FieldRange kAny{};
inline constexpr engine::FieldRange kFlag{0, 1};
inline constexpr engine::FieldRange kCount{0, engine::RecordFields::kInt32Max};
// One below the top, so that the next level or attempt still fits.
inline constexpr engine::FieldRange kLevelIndex{0, engine::RecordFields::kInt32Max - 1};
inline constexpr engine::FieldRange kAttempts{1, engine::RecordFields::kInt32Max - 1};
// The upgrade levels of GameConfigManager (checked there).
inline constexpr engine::FieldRange kPropertyLevel{1, 50};
// 0 in saves older than the leaderboard; the migration gives those the default rank.
inline constexpr engine::FieldRange kRank{0, 15000};
inline constexpr engine::FieldRange kID{0, engine::RecordFields::kInt32Max};
inline constexpr engine::FieldRange kAssembleItemID{0, static_cast<std::int64_t>(AssembleItem::COUNT) - 1};
}  // namespace SaveRanges

// The main record: progress, coins, upgrades, first-use flags and the leaderboard entry.
struct LifetimeData {
  static constexpr std::string_view kSaveType = "LifetimeData";

  std::int32_t SavedVersion = 0;
  std::int32_t SavedFristEnterGame = 1;
  std::int32_t SavedLevelIndex = 0;
  std::int32_t SavedLevelAttemptCount = 1;
  std::int32_t SavedNumEarnedCoins = 0;
  std::int32_t SavedPropertyStrengthLevel = 1;
  std::int32_t SavedPropertySpeedLevel = 1;
  std::int32_t SavedPropertyBalanceLevel = 1;
  std::int32_t SavedItemTankUsed = 0;
  std::int32_t SavedItemPlaneUsed = 0;
  std::int32_t SavedGarageUsed = 0;
  std::string SavedUserName = "You";
  std::int32_t SavedUserRank = 15000;
  std::int32_t SaveNumEarnedGiantBlock = 0;

  // Every field but SavedVersion back to its default.
  void Init() {
    const std::int32_t version = SavedVersion;
    *this = LifetimeData{};
    SavedVersion = version;
  }
  void SaveFields(engine::RecordFields& f) {
    using namespace SaveRanges;
    f("SavedVersion", SavedVersion, kAny);
    f("SavedFristEnterGame", SavedFristEnterGame, kFlag);
    f("SavedLevelIndex", SavedLevelIndex, kLevelIndex);
    f("SavedLevelAttemptCount", SavedLevelAttemptCount, kAttempts);
    f("SavedNumEarnedCoins", SavedNumEarnedCoins, kCount);
    f("SavedPropertyStrengthLevel", SavedPropertyStrengthLevel, kPropertyLevel);
    f("SavedPropertySpeedLevel", SavedPropertySpeedLevel, kPropertyLevel);
    f("SavedPropertyBalanceLevel", SavedPropertyBalanceLevel, kPropertyLevel);
    f("SavedItemTankUsed", SavedItemTankUsed, kFlag);
    f("SavedItemPlaneUsed", SavedItemPlaneUsed, kFlag);
    f("SavedGarageUsed", SavedGarageUsed, kFlag);
    f("SavedUserName", SavedUserName);
    f("SavedUserRank", SavedUserRank, kRank);
    f("SaveNumEarnedGiantBlock", SaveNumEarnedGiantBlock, kCount);
  }
  bool operator==(const LifetimeData&) const = default;
};

// The settings record: 1 on, 0 off.
struct CaptionData {
  static constexpr std::string_view kSaveType = "CaptionData";

  std::int32_t SoundOn = 1;
  std::int32_t MusicOn = 1;
  std::int32_t VibrationOn = 1;

  void Init() { *this = CaptionData{}; }
  void SaveFields(engine::RecordFields& f) {
    f("SoundOn", SoundOn, SaveRanges::kFlag);
    f("MusicOn", MusicOn, SaveRanges::kFlag);
    f("VibrationOn", VibrationOn, SaveRanges::kFlag);
  }
  bool operator==(const CaptionData&) const = default;
};

struct SerializationVehicle {
  static constexpr std::string_view kSaveType = "SerializationVehicle";

  std::int32_t ID = 0;
  std::int32_t UseCount = 0;  // runs the vehicle was given

  void SaveFields(engine::RecordFields& f) {
    f.Key("ID", ID, SaveRanges::kID);
    f("UseCount", UseCount, SaveRanges::kCount);
  }
  bool operator==(const SerializationVehicle&) const = default;
};

struct SerializationGarageItem {
  static constexpr std::string_view kSaveType = "SerializationGarageItem";

  std::int32_t ID = 0;
  bool IsBuildFinished = false;
  std::int32_t CoinPaid = 0;
  std::int32_t AdPaid = 0;

  void SaveFields(engine::RecordFields& f) {
    f.Key("ID", ID, SaveRanges::kID);
    f("IsBuildFinished", IsBuildFinished);
    f("CoinPaid", CoinPaid, SaveRanges::kCount);
    f("AdPaid", AdPaid, SaveRanges::kCount);
  }
  bool operator==(const SerializationGarageItem&) const = default;
};

struct SerializationAssembleItem {
  static constexpr std::string_view kSaveType = "SerializationAssembleItem";

  std::int32_t ID = 0;  // an AssembleItem value

  void SaveFields(engine::RecordFields& f) { f.Key("ID", ID, SaveRanges::kAssembleItemID); }
  bool operator==(const SerializationAssembleItem&) const = default;
};

}  // namespace Korvane
