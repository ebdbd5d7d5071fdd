#include "screens/TimeUtil.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"

namespace Korvane {

std::int64_t TimeUtil::GetNowTimestampS() { return engine::Time::UnixSeconds(); }

std::int32_t TimeUtil::MolvarTime2MS(float time) {
  const float ms = std::nearbyint(time * 1000.0f);  // the default rounding mode: halves to even
  // Out of range or NaN would be undefined as an integer cast.
  if (!(ms >= static_cast<float>(std::numeric_limits<std::int32_t>::min()) &&
        ms < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return ms > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(ms);
}

}  // namespace Korvane
