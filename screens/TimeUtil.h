#pragma once
// Unix-epoch time stamps, local calendar days and engine-time conversions shared by the
// screens, the launch and the SDK services. The wall clock and the time zone can be replaced
// by tests (midnight and daylight-saving cases).
#include <cstdint>
#include <functional>
#include <string>

namespace Korvane {

// A local wall-clock moment, as the device's calendar shows it.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class TimeUtil {
 public:
  TimeUtil() = delete;
  static constexpr std::int64_t DaySecond = 86400;
  static constexpr std::int64_t HourSecond = 3600;
  static constexpr std::int64_t MinuteSecond = 60;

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

  // The zone's offset from UTC in seconds at a moment (local = UTC + offset).
  static std::int32_t UtcOffsetSeconds(std::int64_t unixSeconds);

  // Test seams: a wall clock answering Unix milliseconds, and a zone answering the offset at a
  // moment. An empty function restores the machine's own.
  using NowSource = std::function<std::int64_t()>;
  using ZoneSource = std::function<std::int32_t(std::int64_t unixSeconds)>;
  static void SetClockForTesting(NowSource nowMs);
  static void SetTimeZoneForTesting(ZoneSource zone);
};

}  // namespace Korvane
