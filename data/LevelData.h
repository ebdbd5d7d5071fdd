#pragma once
// Per-level values kept in memory only, reset at every level load.

#include <cstdint>

namespace Korvane {

struct LevelData {
  bool hasShowSettlementInterstitialAd = false;
  std::int32_t unlockIDShowedInRewardGetView = 0;
  std::int32_t unlockIDAtLevelInit = 0;

  void Init() {
    hasShowSettlementInterstitialAd = false;
    unlockIDShowedInRewardGetView = -1;
    unlockIDAtLevelInit = -1;
  }
};

}  // namespace Korvane
