#pragma once
// The second facade's time functions: stamps, days and duration texts.
#include <cstdint>
#include <string>

#include "core/kit/TimeUtil.h"

namespace Glentary {

class TimeUtils {
 public:
  TimeUtils() = delete;
  static constexpr const char* kLoginTimeKey = "Login_Time";

  // Unix milliseconds (UTC) of a moment; a local-time epoch would shift with daylight saving.
  static std::int64_t ConvertDateTimeLong(const Korvane::LocalDateTime& time);
  static std::int64_t NowTimeStampMills();
  static std::int64_t NowTimeStamp();
  static std::int64_t GetTimeStamp(bool seconds);
  static double GetTimeStamp_Double();
  static Korvane::LocalDateTime GetDateTime(std::int64_t totalSeconds);
  static Korvane::LocalDateTime GetDateTimeWithTS(std::int64_t ts);
  static bool IsToday(const Korvane::LocalDateTime& dateTime);
  static Korvane::LocalDateTime GetToday();
  static bool IsNewDay();
  static void SetNewDay();
  static std::string FormatTwoWithUnit(std::int64_t totalSeconds);
  static std::string FormatTwoTime(std::int64_t totalSeconds);
  static std::string FormatTime(std::int64_t totalSeconds);
  static std::string FormatDayTime(std::int64_t totalSeconds);
};

}  // namespace Glentary
