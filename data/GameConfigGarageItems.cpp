/*
 * Loads the garage rows and sorts them by ID once all are read, so the public list can be walked
 * in ID order whatever the order in the file. Lookups scan that list.
 */
#include "data/GameConfigGarageItems.h"

#include <algorithm>
#include <string>

#include "data/ConfigSheet.h"

namespace Korvane {

void GameConfigGarageItems::OnInit() {
  // Loading appends, so the rows of an earlier run have to go first.
  ConfigGarageItems.clear();
  LoadGarageItemConfigSheet(kConfigPath);
}

void GameConfigGarageItems::LoadGarageItemConfigSheet(std::string_view configPath) {
  const engine::CsvReader sheet = ConfigSheet::Open(configPath);
  for (int row = 1; row < sheet.RowCount(); ++row) {
    ConfigGarageItem item;
    item.ID = sheet.GetInt(0, row);
    item.ItemType = GetGarageItemType(sheet.GetCell(1, row));  // this column is not cut
    item.UnlockCoin = sheet.GetInt(2, row);
    item.UnlockAd = sheet.GetInt(3, row);
    // Column 4 is not read.
    item.PrefabPath = ConfigSheet::CutText(sheet, 5, row);
    item.Scale = sheet.GetFloat(6, row);
    ConfigGarageItems.push_back(std::move(item));
  }
  // Equal IDs compare as not less, as std::sort requires. Their order among themselves is
  // unspecified, so a lookup of a repeated ID may return either row.
  std::sort(ConfigGarageItems.begin(), ConfigGarageItems.end(),
            [](const ConfigGarageItem& x, const ConfigGarageItem& y) {
              return CompareConfigGarageItemByID(x, y) < 0;
            });
}

// The pointer is valid until the list is next loaded or cleared.
const ConfigGarageItem* GameConfigGarageItems::GetGarageItemConfig(std::int32_t ID) const {
  for (const ConfigGarageItem& item : ConfigGarageItems)
    if (item.ID == ID) return &item;
  return nullptr;
}

GarageItemType GameConfigGarageItems::GetGarageItemType(std::string_view strType) {
  // The index is cast to the enum, so the names must stay in enum order.
  for (size_t i = 0; i < GarageItemTypeStrs.size(); ++i)
    if (GarageItemTypeStrs[i] == strType) return static_cast<GarageItemType>(i);
  return GarageItemType::Giant;
}

int GameConfigGarageItems::CompareConfigGarageItemByID(const ConfigGarageItem& x,
                                                       const ConfigGarageItem& y) {
  // Comparing avoids the overflow a subtraction could cause, as with 2147483647 and -1.
  if (x.ID > y.ID) return 1;
  if (x.ID == y.ID) return 0;
  return -1;
}

}  // namespace Korvane
