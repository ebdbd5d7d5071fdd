/*
 * Keeps the list of unlocked vehicles and counts their runs. Unlocking adds a record that starts
 * at 0, and UseVehicle and UseVehicles both end in UseVehicleSuper, which adds to the count.
 * SortByUseCount then reorders that same list, so vehicles with fewer runs come first when IDs are
 * next read from it.
 */
#include "data/GameDataSerializationVehicles.h"

#include <algorithm>
#include <limits>

namespace Korvane {

void GameDataSerializationVehicles::UnlockVehicle(std::int32_t ID) {
  if (!Find(ID)) Append({ID, 0});
}

void GameDataSerializationVehicles::UnlockFreeVehicles(std::int32_t freeCount) {
  // The IDs run from 0 to freeCount - 1, and a vehicle that already has a record keeps its count.
  for (std::int32_t i = 0; i < freeCount; ++i) UnlockVehicle(i);
}

void GameDataSerializationVehicles::UseVehicle(std::int32_t ID) { UseVehicleSuper(ID, 1); }

void GameDataSerializationVehicles::UseVehicles(const std::vector<std::int32_t>& vehicleIDs) {
  for (std::int32_t ID : vehicleIDs) UseVehicle(ID);
}

void GameDataSerializationVehicles::UseVehicleSuper(std::int32_t ID, std::int32_t useCount) {
  SerializationVehicle* v = Find(ID);
  // Using a vehicle without a record does not unlock it.
  if (!v) return;
  // A count that would wrap stays at the end of the range.
  const std::int64_t sum = std::int64_t{v->UseCount} + useCount;
  v->UseCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void GameDataSerializationVehicles::SortByUseCount() {
  std::sort(list_.begin(), list_.end(), [](const SerializationVehicle& x, const SerializationVehicle& y) {
    // The strict comparison matters: std::sort requires that equal counts compare as false both
    // ways.
    return CompareSerializationVehicleByUseCount(x, y) < 0;
  });
}

int GameDataSerializationVehicles::CompareSerializationVehicleByUseCount(const SerializationVehicle& x,
                                                                         const SerializationVehicle& y) {
  if (x.UseCount > y.UseCount) return 1;
  if (x.UseCount == y.UseCount) return 0;
  return -1;
}

}  // namespace Korvane
