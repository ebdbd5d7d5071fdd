#pragma once
// The vehicle table: one row per vehicle skin with its template and icon paths.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigRecords.h"

namespace Korvane {

class GameConfigVehicles {
 public:
  static constexpr std::string_view kConfigPath = "Korvane/Config/ConfigVehicles.csv";

  void OnInit();
  void LoadVehicleConfigSheet(std::string_view configPath);

  // The first row with that ID, or null.
  const ConfigVehicle* GetVehicleConfig(std::int32_t ID) const;

  std::vector<ConfigVehicle> ConfigVehicles;  // file order
};

}  // namespace Korvane
