#pragma once
// The add-on item table: which item kind mounts where, with its template and icon paths.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/ConfigRecords.h"

namespace Korvane {

class GameConfigAssembleItems {
 public:
  static constexpr std::string_view kConfigPath = "Korvane/Config/ConfigAssembleItems.csv";
  // Member names of AssembleItem and AssemblePos; the index is the value.
  static constexpr std::array<std::string_view, 8> ConfigAssembleItemStrs = {
      "Shield", "Rocket", "Shovel", "Wing", "Gun", "Glove", "Drill", "Shovel2"};
  static constexpr std::array<std::string_view, 5> ConfigAssemblePosStrs = {
      "Front", "Back", "TwoSide", "Top", "Center"};

  void OnInit();
  void LoadAssembleItemConfigSheet(std::string_view configPath);

  // The first row with that item ID, or null.
  const ConfigAssembleItem* GetAssembleItemConfig(std::int32_t itemID) const;
  // That row's ItemPos, -1 when no row has the ID.
  std::int32_t GetAssembleItemPos(std::int32_t itemID) const;
  // Exact, case-sensitive name lookups; -1 when nothing matches.
  static std::int32_t GetAssembleItemID(std::string_view itemName);
  static std::int32_t GetAssembleItemPos(std::string_view itemPos);

  std::vector<ConfigAssembleItem> ConfigItems;  // file order
};

}  // namespace Korvane
