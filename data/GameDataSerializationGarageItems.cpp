/*
 * Tracks unlocked garage items: a record is appended once, gathers payments and is then marked as
 * built. Unlocking must come first, because the build methods change nothing for an ID without a
 * record.
 */
#include "data/GameDataSerializationGarageItems.h"

namespace Korvane {

void GameDataSerializationGarageItems::UnlockGarageItem(std::int32_t ID) {
  if (!Find(ID)) Append({ID, false, 0, 0});
}

bool GameDataSerializationGarageItems::GetGarageItem(std::int32_t ID,
                                                     SerializationGarageItem& outGarageItem) const {
  outGarageItem = {0, false, 0, 0};
  const SerializationGarageItem* item = Find(ID);
  if (!item) return false;
  outGarageItem = *item;
  return true;
}

void GameDataSerializationGarageItems::BuildGarageItem(std::int32_t ID,
                                                       const SerializationGarageItem& garageItem) {
  // Overwrites the whole record, its ID included, so garageItem has to carry the same ID.
  if (SerializationGarageItem* item = Find(ID)) *item = garageItem;
}

void GameDataSerializationGarageItems::BuildGarageItem(std::int32_t ID, std::int32_t coinPaid,
                                                       std::int32_t AdPaid) {
  if (SerializationGarageItem* item = Find(ID)) {
    // Payments add up: 100 coins and then 50 leave 150.
    item->CoinPaid += coinPaid;
    item->AdPaid += AdPaid;
  }
}

void GameDataSerializationGarageItems::FinishBuildGarageItem(std::int32_t ID) {
  if (SerializationGarageItem* item = Find(ID)) item->IsBuildFinished = true;
}

}  // namespace Korvane
