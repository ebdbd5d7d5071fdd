#pragma once
// Unix-epoch time stamps and engine-time conversions shared by the screens and the launch.
#include <cstdint>

namespace Korvane {

class TimeUtil {
 public:
  TimeUtil() = delete;
  // Whole seconds since 1970-01-01 00:00 UTC, truncated.
  static std::int64_t GetNowTimestampS();
  // Milliseconds of a time in seconds, rounded to nearest with halves to even.
  static std::int32_t MolvarTime2MS(float time);
};

}  // namespace Korvane
