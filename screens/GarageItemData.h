#pragma once
// What one garage item is while the garage is open: its state, price and what is paid.

#include <cstdint>
#include <string>

namespace Korvane {

enum class GarageItemState : std::int32_t {
  Locked = 0,
  Build = 1,
  Finished = 2,
};

struct GarageItemData {
  GarageItemState state = GarageItemState::Locked;
  bool isItemGiant = true;
  bool isCoinPaid = true;
  std::int32_t priceCount = 0;  // coins for a coin item, adverts for an advert item
  std::int32_t paidCount = 0;
  std::string modelPath;
  float modelScale = 1.0f;
};

}  // namespace Korvane
