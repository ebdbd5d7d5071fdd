#pragma once
// The garage table: buildable items of the garage mode with their coin or advert price.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/ConfigRecords.h"

namespace Korvane {

class GameConfigGarageItems {
 public:
  static constexpr std::string_view kConfigPath = "Korvane/Config/ConfigGarageItems.csv";
  static constexpr std::array<std::string_view, 2> GarageItemTypeStrs = {"Giant", "Car"};

  void OnInit();
  void LoadGarageItemConfigSheet(std::string_view configPath);

  const ConfigGarageItem* GetGarageItemConfig(std::int32_t ID) const;
  // Giant for any text that is not a type name.
  static GarageItemType GetGarageItemType(std::string_view strType);
  // Ascending by ID: 1 when x.ID > y.ID, 0 when equal, -1 otherwise.
  static int CompareConfigGarageItemByID(const ConfigGarageItem& x, const ConfigGarageItem& y);

  std::vector<ConfigGarageItem> ConfigGarageItems;  // ascending by ID
};

}  // namespace Korvane
