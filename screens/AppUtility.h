#pragma once
// Date, version and float-comparison helpers kept for the studio's shared code.

#include <cstdint>
#include <string>

#include "core/kit/TimeUtil.h"

namespace Korvane {

class AppUtility {
 public:
  AppUtility() = delete;
  // The local epoch (1970-01-01 00:00 UTC moved by the zone's offset at that date) plus time
  // seconds falls on today's local date.
  static bool IsToday(std::int64_t time);
  static LocalDateTime GetDateTime(std::int64_t timeStamp);
  static std::int64_t GetTimeStamp(const LocalDateTime& dateTime);
  // a + b, or the largest 64-bit value instead of overflowing; below the smallest, the smallest.
  static std::int64_t Plus(std::int64_t a, std::int64_t b);
  // The version text without its dots as a number ("1.2.3" gives 123); 0 when it is none.
  static std::int32_t GetAppVersion();
  static std::int32_t VersionNumber(const std::string& version);
  static std::string GetSystemLanguage();
  static bool LargeThan(float a, float b);
  static bool LessThan(float a, float b);
  static void ToggleAcceptedGdpr() {}
};

}  // namespace Korvane
