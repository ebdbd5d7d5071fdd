#pragma once
// Stars a level earns from the destroyed share of the giant's weak points.

#include <cstdint>

namespace Korvane {

enum class StarScore : std::int32_t {
  Zero = 0,
  One = 1,
  Two = 2,
  Three = 3,
};

}  // namespace Korvane
