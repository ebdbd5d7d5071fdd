/*
 * Reads the vehicle sheet into a list and finds a vehicle by a linear search on its ID.
 */
#include "data/GameConfigVehicles.h"

#include "data/ConfigSheet.h"

namespace Korvane {

void GameConfigVehicles::OnInit() {
  ConfigVehicles.clear();
  LoadVehicleConfigSheet(kConfigPath);
}

void GameConfigVehicles::LoadVehicleConfigSheet(std::string_view configPath) {
  const engine::CsvReader sheet = ConfigSheet::Open(configPath);
  // Row 0 is the header, so data starts at row 1.
  for (int row = 1; row < sheet.RowCount(); ++row) {
    ConfigVehicle v;
    v.ID = sheet.GetInt(0, row);
    v.PrefabPath = ConfigSheet::CutText(sheet, 1, row);
    v.IconPath = ConfigSheet::CutText(sheet, 2, row);
    v.IconBGPath = ConfigSheet::CutText(sheet, 3, row);
    ConfigVehicles.push_back(std::move(v));
  }
}

const ConfigVehicle* GameConfigVehicles::GetVehicleConfig(std::int32_t ID) const {
  // The result points into ConfigVehicles, so a reload of the table leaves it dangling.
  for (const ConfigVehicle& v : ConfigVehicles)
    if (v.ID == ID) return &v;
  return nullptr;
}

}  // namespace Korvane
