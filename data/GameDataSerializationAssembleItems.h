#pragma once
// The saved list of unlocked add-on items.

#include <cstdint>
#include <vector>

#include "data/SaveFileNames.h"
#include "data/SaveRecords.h"
#include "data/SerializedList.h"

namespace Korvane {

class GameDataSerializationAssembleItems : public SerializedList<SerializationAssembleItem> {
 public:
  static constexpr std::string_view KeyUnlockItemList = SaveFileNames::kAssembleItemListKey;

  GameDataSerializationAssembleItems()
      : SerializedList(KeyUnlockItemList, SaveFileNames::kAssembleItems) {}

  std::vector<SerializationAssembleItem>& UnlockItemList() { return list_; }

  // Appends (ID) unless a record has the ID.
  void UnlockAssembleItem(std::int32_t ID) {
    if (!Find(ID)) Append({ID});
  }
  std::vector<std::int32_t> GetAssembleItemIDsLoop(std::int32_t itemCount) const { return IDsLoop(itemCount); }
  bool Has(std::int32_t ID) const { return Find(ID) != nullptr; }
};

}  // namespace Korvane
