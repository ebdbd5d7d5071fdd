/*
 * Converts between Unix stamps and local calendar moments through engine::Calendar, formats and
 * parses times, and adds up play time. The overloads that take stamps go through
 * DateTimeFromTimestampS first, so day comparisons and date strings depend on the local zone. The
 * one piece of state kept here is the static mGamePlayTime, which Update adds to and nothing here
 * resets.
 */
#include "core/kit/TimeUtil.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>
#include <limits>

#include "engine/core/Format.h"

namespace Korvane {

std::int64_t TimeUtil::GetNowTimestampS() { return engine::Calendar::UnixSeconds(); }
std::int64_t TimeUtil::GetNowTimestampMS() { return engine::Calendar::UnixMilliseconds(); }

std::int64_t TimeUtil::GetTicksS(const LocalDateTime& local) {
  const std::int64_t wall = engine::UnixSecondsFromCivil(local);
  // The offset at the moment itself; a first guess with the offset at the wall time read as UTC.
  const std::int64_t guess = wall - engine::Calendar::UtcOffsetSeconds(wall);
  // The second lookup matters near an offset change. If the offset goes from 3600 to 7200 at T, a
  // wall time ten minutes before the change is T + 3000; the first lookup gives 7200 and the guess
  // T - 4200, where the offset is 3600, so the result is T - 600.
  return wall - engine::Calendar::UtcOffsetSeconds(guess);
}

LocalDateTime TimeUtil::DateTimeFromTimestampS(std::int64_t timestamp) { return engine::Calendar::LocalTime(timestamp); }

LocalDateTime TimeUtil::DateTimeFromTimestampMS(std::int64_t timestamp) {
  // Negative stamps round down, not toward zero, so the moment stays in its own second: -1 and
  // -1000 both give -1, and -1001 gives -2.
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
  // Halves go to the even neighbour: 0.0625 s is 62.5 ms and gives 62, while 0.1875 s is 187.5 ms
  // and gives 188. Results outside the range are clamped to the nearer limit, and NaN ends as the
  // minimum because it fails every comparison.
  const float ms = std::nearbyint(time * 1000.0f);  // the default rounding mode: halves to even
  // Out of range or NaN would be undefined as an integer cast.
  if (!(ms >= static_cast<float>(std::numeric_limits<std::int32_t>::min()) &&
        ms < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return ms > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(ms);
}

std::string TimeUtil::GetTimeStr(std::int64_t seconds, bool forceHour) {
  if (seconds < 0) seconds = 0;
  // Whole days are dropped: 90061 s reads "01:01:01", and 86465 s reads "01:05" unless forceHour
  // is set.
  const std::int64_t hours = (seconds % DaySecond) / HourSecond;
  const std::int64_t minutes = (seconds % HourSecond) / MinuteSecond;
  const std::int64_t secs = seconds % MinuteSecond;
  if (forceHour || hours > 0) return engine::Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, secs);
  return engine::Format("{0:D2}:{1:D2}", minutes, secs);
}

bool TimeUtil::GetTimeFromString(const std::string& strTime, LocalDateTime& result) {
  std::vector<std::string> pieces(1);
  for (char c : strTime) {
    if (c == '/')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  // Empty pieces count, so a trailing slash makes four pieces and is refused.
  if (pieces.size() != 3) return false;
  int values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string& p = pieces[static_cast<size_t>(i)];
    const char* end = p.data() + p.size();
    auto [ptr, ec] = std::from_chars(p.data(), end, values[i]);
    // The whole piece must be consumed, so "5a" or a space fails. On failure the caller's result
    // is left untouched.
    if (p.empty() || ec != std::errc() || ptr != end) return false;
  }
  LocalDateTime date;
  date.year = values[0];
  date.month = values[1];
  date.day = values[2];
  // A date that does not exist (month 13, 31 April) does not survive a round trip.
  if (date.year < 1 || date.year > 9999 || engine::CivilFromUnixSeconds(engine::UnixSecondsFromCivil(date)) != date)
    return false;
  result = date;
  return true;
}

void TimeUtil::Update(float unscaledDeltaTime) {
  // A frame of 3 s or longer adds nothing at all; it is not clamped to 3 s.
  if (unscaledDeltaTime < 3.0f) mGamePlayTime += unscaledDeltaTime;
}

}  // namespace Korvane
