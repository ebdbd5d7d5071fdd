#pragma once
// Names of the five save files and the keys of their current layout.

#include <string_view>

namespace Korvane::SaveFileNames {

inline constexpr std::string_view kMain = "SECRET_UI_V1.es3";
inline constexpr std::string_view kSettings = "SECRET_Settings.es3";
inline constexpr std::string_view kVehicles = "SECRET_Vehicles.es3";
inline constexpr std::string_view kGarageItems = "SECRET_GarageItems.es3";
inline constexpr std::string_view kAssembleItems = "SECRET_AssembleItems.es3";

inline constexpr std::string_view kVehicleListKey = "UnlockVehicleList";
inline constexpr std::string_view kGarageItemListKey = "UnlockGarageItemList";
inline constexpr std::string_view kAssembleItemListKey = "UnlockAssembleItemList";

}  // namespace Korvane::SaveFileNames
