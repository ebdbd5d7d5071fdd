#pragma once
// The in-game screen states.

#include <cstdint>

namespace Korvane {

enum class IngameViewStates : std::int32_t {
  HideAll = 0,
  Assemble = 1,
  Main = 2,
  Playing = 3,
  Victory = 4,
  FirstFailed = 5,
  SecondFailed = 6,
  Garage = 7,
  RewardGet = 8,
  LeaderBoard = 9,
};

}  // namespace Korvane
