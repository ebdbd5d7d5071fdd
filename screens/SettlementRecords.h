#pragma once
// The level-end usage record shared by the victory and failure screens.
#include <cstdint>

namespace Korvane {

struct SettlementRecords {
  // game_settlement: coin total, the coins of this settlement, stars, level, time and cars.
  static void Send(std::int32_t coins, int star, bool success);
};

}  // namespace Korvane
