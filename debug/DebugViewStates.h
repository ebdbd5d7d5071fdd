#pragma once
// The debug menu's pages.

#include <cstdint>

namespace Korvane {

enum class DebugViewStates : std::int32_t {
  HideAll = 0,
  Main = 1,
  LevelSelect = 2,
  Password = 3,
  CarSelect = 4,
};

}  // namespace Korvane
