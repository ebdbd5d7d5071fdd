#pragma once
// Kinds and row records of the designer tables read by the configuration.

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// Add-on item kinds; the value is the item's ID.
enum class AssembleItem : std::int32_t {
  Shield = 0,
  Rocket = 1,
  Shovel = 2,
  Wing = 3,
  Gun = 4,
  Glove = 5,
  Drill = 6,
  Shovel2 = 7,
  COUNT = 8,
};

// Where an add-on item is mounted on the car.
enum class AssemblePos : std::int32_t {
  Front = 0,
  Back = 1,
  TwoSide = 2,
  Top = 3,
  Center = 4,
  COUNT = 5,
};

enum class GarageItemType : std::int32_t {
  Giant = 0,
  Car = 1,
  Count = 2,
};

enum class GameConfigMode : std::int32_t {
  Normal = 0,
  Edit = 1,
};

struct ConfigVehicle {
  std::int32_t ID = 0;
  std::string PrefabPath;
  std::string IconPath;
  std::string IconBGPath;
};

struct ConfigAssembleItem {
  std::int32_t ItemID = -1;   // an AssembleItem value, -1 for an unknown name
  std::int32_t ItemPos = -1;  // an AssemblePos value, -1 for an unknown name
  std::string PrefabPath;
  std::string IconPath;
  std::string IconBGPath;
};

struct ConfigGarageItem {
  std::int32_t ID = 0;
  GarageItemType ItemType = GarageItemType::Giant;
  std::int32_t UnlockCoin = 0;  // 0 for an item paid by adverts
  std::int32_t UnlockAd = 0;    // rewarded adverts to watch
  std::string PrefabPath;
  float Scale = 1.0f;
};

// The level scenes of one A/B group, in level order.
struct ConfigLevels {
  std::vector<std::string> SceneNames;
};

// One band of the leaderboard: the rank gains of a won level for ranks in the range.
struct RankIncreaseItem {
  std::int32_t rangeRankMin;
  std::int32_t rangeRankMax;
  std::int32_t increaseRankMin;
  std::int32_t increaseRankMax;
  std::int32_t bossIncreaseRankMin;
  std::int32_t bossIncreaseRankMax;

  bool IsRankInRange(std::int32_t rank) const { return rangeRankMin <= rank && rank <= rangeRankMax; }
};

}  // namespace Korvane
