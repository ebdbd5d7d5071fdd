#pragma once
// The state of one level run, as the in-level flow sets it.

#include <cstdint>

namespace Korvane {

enum class GameState : std::int32_t {
  Loading_MainScene = 0,
  Loading_SubScene = 1,
  PrepareToPlayCrush = 2,
  PlayingCrush_Normal = 3,
  PlayingCrush_Revive = 4,
  GameOver = 5,
  Completed = 6,
  PlayingGarage = 7,
};

}  // namespace Korvane
