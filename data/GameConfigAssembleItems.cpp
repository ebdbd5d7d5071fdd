/*
 * Loads the add-on rows and turns their item and position names into enum values, so that later
 * lookups compare numbers. OnInit has to run before the lookups, which scan the loaded rows from
 * the top.
 */
#include "data/GameConfigAssembleItems.h"

#include <string>

#include "data/ConfigSheet.h"
#include "engine/core/Log.h"

namespace Korvane {
namespace {

// The index found is the enum value, so both name arrays must keep the order of their enums:
// "Rocket" at index 1 gives 1.
template <size_t N>
std::int32_t IndexOf(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace

void GameConfigAssembleItems::OnInit() {
  // Loading appends, so without this a second OnInit would double the rows.
  ConfigItems.clear();
  LoadAssembleItemConfigSheet(kConfigPath);
}

void GameConfigAssembleItems::LoadAssembleItemConfigSheet(std::string_view configPath) {
  const engine::CsvReader sheet = ConfigSheet::Open(configPath);
  // Row 0 holds the headings.
  for (int row = 1; row < sheet.RowCount(); ++row) {
    ConfigAssembleItem item;
    // Names are compared exactly, so a carriage return left at the end would make a valid name
    // unknown.
    const std::string name = ConfigSheet::CutText(sheet, 1, row);
    const std::string pos = ConfigSheet::CutText(sheet, 2, row);
    item.ItemID = GetAssembleItemID(name);
    item.ItemPos = GetAssembleItemPos(pos);
    // The row is kept with -1 in the unmatched field; the warning does not stop the load.
    if (item.ItemID < 0 || item.ItemPos < 0)
      engine::Log::Warning("GameConfigAssembleItems: " + sheet.Name() + " row " +
                           std::to_string(row) + " names an unknown item '" + name +
                           "' or position '" + pos + "'");
    item.PrefabPath = ConfigSheet::CutText(sheet, 3, row);
    item.IconPath = ConfigSheet::CutText(sheet, 4, row);
    item.IconBGPath = ConfigSheet::CutText(sheet, 5, row);
    ConfigItems.push_back(std::move(item));
  }
}

// The pointer leads into ConfigItems and is invalid after the next load.
const ConfigAssembleItem* GameConfigAssembleItems::GetAssembleItemConfig(std::int32_t itemID) const {
  for (const ConfigAssembleItem& item : ConfigItems)
    if (item.ItemID == itemID) return &item;
  return nullptr;
}

std::int32_t GameConfigAssembleItems::GetAssembleItemPos(std::int32_t itemID) const {
  const ConfigAssembleItem* item = GetAssembleItemConfig(itemID);
  // A row whose position name was unknown gives -1 as well.
  return item ? item->ItemPos : -1;
}

std::int32_t GameConfigAssembleItems::GetAssembleItemID(std::string_view itemName) {
  return IndexOf(ConfigAssembleItemStrs, itemName);
}

// Overloaded with the row lookup above: a text is matched against the position names, a number
// selects a loaded row.
std::int32_t GameConfigAssembleItems::GetAssembleItemPos(std::string_view itemPos) {
  return IndexOf(ConfigAssemblePosStrs, itemPos);
}

}  // namespace Korvane
