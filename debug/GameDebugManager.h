#pragma once
// The debug switch board behind the testers' debug menu, held by the game-services root.

#include <cstdint>

namespace Korvane {

class GameDebugManager {
 public:
  // 1 forces the add-on assembly A/B result; off unless a tester turns it on.
  std::int32_t Option_Div_Prop_Assemble = 0;
};

}  // namespace Korvane
