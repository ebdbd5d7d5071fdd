/*
 * Converts between Unix time, local calendar dates and short day strings, using plain integer
 * arithmetic for the calendar and a zone offset looked up for each moment. Local conversions add
 * the offset from UtcOffsetSeconds and then split the sum into date and time; GetTicksS goes the
 * other way. The clock and zone sources are shared by the whole process, and while one is empty
 * the machine's own is used.
 */
#include "screens/TimeUtil.h"

#include <time.h>

#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Time.h"

namespace Korvane {

namespace {

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialisation.
TimeUtil::NowSource& Clock() {
  static TimeUtil::NowSource source;
  return source;
}

TimeUtil::ZoneSource& Zone() {
  static TimeUtil::ZoneSource source;
  return source;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
  // 135080, and 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDateTime CivilFromSeconds(std::int64_t localSeconds) {
  std::int64_t days = localSeconds / 86400;
  std::int64_t rest = localSeconds % 86400;
  // Division truncates toward zero, so a negative remainder borrows a day: -1 becomes day -1 with
  // 86399 seconds, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so that the last day of a leap year does not count as
  // a new year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  LocalDateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (out.month <= 2));
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest % 3600 / 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

}  // namespace

std::int64_t TimeUtil::GetNowTimestampMS() {
  return Clock() ? Clock()() : engine::Time::UnixMilliseconds();
}

std::int64_t TimeUtil::GetNowTimestampS() {
  if (!Clock()) return engine::Time::UnixSeconds();
  const std::int64_t ms = Clock()();
  // Rounds down before 1970 as well: -1500 ms gives -2, where plain division would give -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int32_t TimeUtil::UtcOffsetSeconds(std::int64_t unixSeconds) {
  if (Zone()) return Zone()(unixSeconds);
  const time_t t = static_cast<time_t>(unixSeconds);
  tm local{};
  // A moment the C library cannot convert is treated as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

std::int64_t TimeUtil::GetTicksS(const LocalDateTime& local) {
  const std::int64_t wall = DaysFromCivil(local.year, static_cast<unsigned>(local.month),
                                          static_cast<unsigned>(local.day)) *
                                86400 +
                            local.hour * 3600 + local.minute * 60 + local.second;
  // The offset at the moment itself; a first guess with the offset at the wall time read as UTC.
  const std::int64_t guess = wall - UtcOffsetSeconds(wall);
  // The second lookup corrects a guess made across an offset change. If the offset goes from 3600
  // to 7200 at moment 10000, wall 13000 first uses 7200 and guesses 5800; the offset there is
  // 3600, so the result is 9400.
  return wall - UtcOffsetSeconds(guess);
}

LocalDateTime TimeUtil::DateTimeFromTimestampS(std::int64_t timestamp) {
  return CivilFromSeconds(timestamp + UtcOffsetSeconds(timestamp));
}

LocalDateTime TimeUtil::DateTimeFromTimestampMS(std::int64_t timestamp) {
  return DateTimeFromTimestampS(timestamp >= 0 ? timestamp / 1000 : -((-timestamp + 999) / 1000));
}

bool TimeUtil::IsSameDay(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool TimeUtil::IsSameDay(std::int64_t t1, std::int64_t t2) {
  return IsSameDay(DateTimeFromTimestampS(t1), DateTimeFromTimestampS(t2));
}

bool TimeUtil::IsSameDayWithNow(std::int64_t timeStampS) { return IsSameDay(timeStampS, GetNowTimestampS()); }

std::string TimeUtil::GetShortTimeString(std::int64_t t) { return GetShortTimeString(DateTimeFromTimestampS(t)); }

std::string TimeUtil::GetShortTimeString(const LocalDateTime& dt) {
  return engine::Format("{0:D4}{1:D2}{2:D2}", dt.year, dt.month, dt.day);
}

// Values that do not fit are clamped, and NaN gives the minimum because it fails each comparison.
// The upper test is strict since the largest int32 rounds up to 2147483648 as a float. For
// example, 0.0625 s is 62.5 ms and returns 62.
std::int32_t TimeUtil::MolvarTime2MS(float time) {
  const float ms = std::nearbyint(time * 1000.0f);  // the default rounding mode: halves to even
  // Out of range or NaN would be undefined as an integer cast.
  if (!(ms >= static_cast<float>(std::numeric_limits<std::int32_t>::min()) &&
        ms < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return ms > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(ms);
}

void TimeUtil::SetClockForTesting(NowSource nowMs) { Clock() = std::move(nowMs); }
void TimeUtil::SetTimeZoneForTesting(ZoneSource zone) { Zone() = std::move(zone); }

}  // namespace Korvane
