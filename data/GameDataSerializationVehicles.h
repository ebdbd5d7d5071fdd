#pragma once
// The saved list of unlocked vehicles with how often each was given a run.

#include <cstdint>
#include <vector>

#include "data/SaveFileNames.h"
#include "data/SaveRecords.h"
#include "data/SerializedList.h"

namespace Korvane {

class GameDataSerializationVehicles : public SerializedList<SerializationVehicle> {
 public:
  static constexpr std::string_view KeyUnlockVehicleList = SaveFileNames::kVehicleListKey;

  GameDataSerializationVehicles() : SerializedList(KeyUnlockVehicleList, SaveFileNames::kVehicles) {}

  std::vector<SerializationVehicle>& UnlockVehicleList() { return list_; }

  // Appends (ID, 0) unless a record has the ID.
  void UnlockVehicle(std::int32_t ID);
  void UnlockFreeVehicles(std::int32_t freeCount);
  void UseVehicle(std::int32_t ID);
  void UseVehicles(const std::vector<std::int32_t>& vehicleIDs);
  void UseVehicleSuper(std::int32_t ID, std::int32_t useCount);
  // Ascending use count; equal counts may end in any order.
  void SortByUseCount();
  static int CompareSerializationVehicleByUseCount(const SerializationVehicle& x,
                                                   const SerializationVehicle& y);
  std::vector<std::int32_t> GetVehicleIDsLoop(std::int32_t vehicleCount) const { return IDsLoop(vehicleCount); }
  bool Has(std::int32_t ID) const { return Find(ID) != nullptr; }
};

}  // namespace Korvane
