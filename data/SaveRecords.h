#pragma once
// The records of the player's save files, stored under these type and field names.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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
  bool operator==(const LifetimeData&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LifetimeData, SavedVersion, SavedFristEnterGame,
                                                SavedLevelIndex, SavedLevelAttemptCount,
                                                SavedNumEarnedCoins, SavedPropertyStrengthLevel,
                                                SavedPropertySpeedLevel, SavedPropertyBalanceLevel,
                                                SavedItemTankUsed, SavedItemPlaneUsed,
                                                SavedGarageUsed, SavedUserName, SavedUserRank,
                                                SaveNumEarnedGiantBlock)

// The settings record: 1 on, 0 off.
struct CaptionData {
  static constexpr std::string_view kSaveType = "CaptionData";

  std::int32_t SoundOn = 1;
  std::int32_t MusicOn = 1;
  std::int32_t VibrationOn = 1;

  void Init() { *this = CaptionData{}; }
  bool operator==(const CaptionData&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CaptionData, SoundOn, MusicOn, VibrationOn)

struct SerializationVehicle {
  static constexpr std::string_view kSaveType = "SerializationVehicle";

  std::int32_t ID = 0;
  std::int32_t UseCount = 0;  // runs the vehicle was given

  bool operator==(const SerializationVehicle&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SerializationVehicle, ID, UseCount)

struct SerializationGarageItem {
  static constexpr std::string_view kSaveType = "SerializationGarageItem";

  std::int32_t ID = 0;
  bool IsBuildFinished = false;
  std::int32_t CoinPaid = 0;
  std::int32_t AdPaid = 0;

  bool operator==(const SerializationGarageItem&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SerializationGarageItem, ID, IsBuildFinished,
                                                CoinPaid, AdPaid)

struct SerializationAssembleItem {
  static constexpr std::string_view kSaveType = "SerializationAssembleItem";

  std::int32_t ID = 0;  // an AssembleItem value

  bool operator==(const SerializationAssembleItem&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SerializationAssembleItem, ID)

}  // namespace Korvane
