#pragma once
// How a full FastList or FastHashSet picks its next capacity.

#include <cstdint>

namespace Korvane {

enum class FastListExpandMode : std::int32_t {
  ChunkSize = 0,    // count + chunk size
  Exponential = 1,  // max(1, 2 x count)
};

}  // namespace Korvane
