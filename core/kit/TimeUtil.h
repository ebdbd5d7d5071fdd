#pragma once
// Unix-epoch time stamps, local calendar days and engine-time conversions shared by the
// screens, the launch and the SDK services. The wall clock and the zone are the runtime's
// (engine::Calendar), so tests put a manual one in.
#include <cstdint>
#include <string>

#include "engine/core/WallClock.h"

namespace Korvane {

// A local wall-clock moment, as the device's calendar shows it.
using LocalDateTime = engine::CivilTime;

class TimeUtil {
 public:
  TimeUtil() = delete;
  static constexpr std::int64_t DaySecond = 86400;
  static constexpr std::int64_t HourSecond = 3600;
  static constexpr std::int64_t MinuteSecond = 60;
  static constexpr std::int64_t Second2Ticks = 10000000;
  static constexpr std::int64_t MS2Ticks = 10000;
  static constexpr float Second2MS = 1000.0f;
  // Ticks (100 ns) from the start of year 1 to 1970-01-01.
  static constexpr std::int64_t DT1970Ticks = 621355968000000000;

  // Whole seconds (milliseconds) since 1970-01-01 00:00 UTC, truncated.
  static std::int64_t GetNowTimestampS();
  static std::int64_t GetNowTimestampMS();
  // The Unix seconds of a local wall-clock moment.
  static std::int64_t GetTicksS(const LocalDateTime& local);
  // The local wall-clock moment of Unix seconds (milliseconds).
  static LocalDateTime DateTimeFromTimestampS(std::int64_t timestamp);
  static LocalDateTime DateTimeFromTimestampMS(std::int64_t timestamp);
  // Same year, month and day (time of day ignored).
  static bool IsSameDay(const LocalDateTime& a, const LocalDateTime& b);
  // Same local calendar day.
  static bool IsSameDay(std::int64_t t1, std::int64_t t2);
  static bool IsSameDayWithNow(std::int64_t timeStampS);
  // The local day of a stamp as "yyyyMMdd".
  static std::string GetShortTimeString(std::int64_t t);
  static std::string GetShortTimeString(const LocalDateTime& dt);
  // Milliseconds of a time in seconds, rounded to nearest with halves to even.
  static std::int32_t MolvarTime2MS(float time);
  // "hh:mm:ss" when forceHour or the hours (within a day) are above 0, else "mm:ss";
  // negative durations read as 0.
  static std::string GetTimeStr(std::int64_t seconds, bool forceHour);
  // "y/m/d" at midnight; false unless exactly three integers form a real calendar date.
  static bool GetTimeFromString(const std::string& strTime, LocalDateTime& result);
  // Adds the frame's unscaled time below 3 s to the play time.
  static void Update(float unscaledDeltaTime);
  static float GamePlayTime() { return mGamePlayTime; }
  inline static float mGamePlayTime = 0;
};

}  // namespace Korvane
