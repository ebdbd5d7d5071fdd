#include "core/kit/TimeUtil.h"

#include <cmath>
#include <limits>

#include "engine/core/Format.h"

namespace Korvane {

std::int64_t TimeUtil::GetNowTimestampS() { return engine::Calendar::UnixSeconds(); }
std::int64_t TimeUtil::GetNowTimestampMS() { return engine::Calendar::UnixMilliseconds(); }

std::int64_t TimeUtil::GetTicksS(const LocalDateTime& local) {
  const std::int64_t wall = engine::UnixSecondsFromCivil(local);
  // The offset at the moment itself; a first guess with the offset at the wall time read as UTC.
  const std::int64_t guess = wall - engine::Calendar::UtcOffsetSeconds(wall);
  return wall - engine::Calendar::UtcOffsetSeconds(guess);
}

LocalDateTime TimeUtil::DateTimeFromTimestampS(std::int64_t timestamp) { return engine::Calendar::LocalTime(timestamp); }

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

std::int32_t TimeUtil::MolvarTime2MS(float time) {
  const float ms = std::nearbyint(time * 1000.0f);  // the default rounding mode: halves to even
  // Out of range or NaN would be undefined as an integer cast.
  if (!(ms >= static_cast<float>(std::numeric_limits<std::int32_t>::min()) &&
        ms < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return ms > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(ms);
}

}  // namespace Korvane
