#pragma once
// The saved list of unlocked garage items with their build progress.

#include <cstdint>
#include <vector>

#include "data/SaveFileNames.h"
#include "data/SaveRecords.h"
#include "data/SerializedList.h"

namespace Korvane {

class GameDataSerializationGarageItems : public SerializedList<SerializationGarageItem> {
 public:
  static constexpr std::string_view KeyUnlockGarageItemList = SaveFileNames::kGarageItemListKey;

  GameDataSerializationGarageItems()
      : SerializedList(KeyUnlockGarageItemList, SaveFileNames::kGarageItems) {}

  std::vector<SerializationGarageItem>& UnlockGarageItemList() { return list_; }

  // Appends (ID, false, 0, 0) unless a record has the ID.
  void UnlockGarageItem(std::int32_t ID);
  // Output zeroed; true and a copy of the record when one has the ID.
  bool GetGarageItem(std::int32_t ID, SerializationGarageItem& outGarageItem) const;
  void BuildGarageItem(std::int32_t ID, const SerializationGarageItem& garageItem);
  void BuildGarageItem(std::int32_t ID, std::int32_t coinPaid, std::int32_t AdPaid);
  void FinishBuildGarageItem(std::int32_t ID);
};

}  // namespace Korvane
