/*
 * Converts and formats times on top of TimeUtil, and tells whether a new calendar day has begun
 * since the last stored date. IsNewDay only compares; SetNewDay stores today's date, so call it
 * after the check, or IsNewDay stays false until the date moves on.
 */
#include "sdk/TimeUtils.h"

#include <cstdio>

#include "engine/core/Format.h"
#include "engine/storage/PlayerPrefs.h"

namespace Glentary {

using Korvane::LocalDateTime;
using Korvane::TimeUtil;

namespace {

std::string Two(std::int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// "yyyy-M-d" of a local date; read back leniently.
std::string DateText(const LocalDateTime& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// The %c catches trailing text: "2024-5-1x" fills four fields and is refused. The output is
// written only on success, and days are checked against 31, not the month's length.
bool ParseDate(const std::string& text, LocalDateTime& out) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  out = {y, m, d};
  return true;
}

// Compares dates only and strictly: the same day is not later, whatever the time.
bool Later(const LocalDateTime& a, const LocalDateTime& b) {
  if (a.year != b.year) return a.year > b.year;
  if (a.month != b.month) return a.month > b.month;
  return a.day > b.day;
}

}  // namespace

std::int64_t TimeUtils::ConvertDateTimeLong(const LocalDateTime& time) { return TimeUtil::GetTicksS(time) * 1000; }
std::int64_t TimeUtils::NowTimeStampMills() { return TimeUtil::GetNowTimestampMS(); }
std::int64_t TimeUtils::NowTimeStamp() { return NowTimeStampMills() / 1000; }

std::int64_t TimeUtils::GetTimeStamp(bool seconds) {
  const std::int64_t ms = TimeUtil::GetNowTimestampMS();
  // Rounds to the nearest second, unlike NowTimeStamp, which truncates: 1700 ms gives 2 here and 1
  // there.
  return seconds ? (ms + 500) / 1000 : ms;
}

double TimeUtils::GetTimeStamp_Double() { return static_cast<double>(TimeUtil::GetNowTimestampMS()) / 1000.0; }

LocalDateTime TimeUtils::GetDateTime(std::int64_t totalSeconds) { return TimeUtil::DateTimeFromTimestampS(totalSeconds); }
LocalDateTime TimeUtils::GetDateTimeWithTS(std::int64_t ts) { return TimeUtil::DateTimeFromTimestampMS(ts); }

bool TimeUtils::IsToday(const LocalDateTime& dateTime) { return TimeUtil::IsSameDay(dateTime, GetToday()); }

LocalDateTime TimeUtils::GetToday() {
  LocalDateTime now = TimeUtil::DateTimeFromTimestampS(TimeUtil::GetNowTimestampS());
  return {now.year, now.month, now.day};
}

bool TimeUtils::IsNewDay() {
  // ParseDate leaves this untouched on failure, so an unreadable date also makes today a new day.
  LocalDateTime stored{1, 1, 1};
  ParseDate(engine::PlayerPrefs::GetString(kLoginTimeKey, ""), stored);  // absent: the smallest date
  return Later(GetToday(), stored);
}

void TimeUtils::SetNewDay() { engine::PlayerPrefs::SetString(kLoginTimeKey, DateText(GetToday())); }

std::string TimeUtils::FormatTwoWithUnit(std::int64_t totalSeconds) {
  // From an hour up the seconds are dropped: 3725 gives 1时2分, while 125 gives 2分5秒.
  if (totalSeconds >= 3600)
    return std::to_string(totalSeconds / 3600) + "时" + std::to_string(totalSeconds % 3600 / 60) + "分";
  return std::to_string(totalSeconds / 60) + "分" + std::to_string(totalSeconds % 60) + "秒";
}

std::string TimeUtils::FormatTwoTime(std::int64_t totalSeconds) {
  // Minutes do not wrap into hours: 3725 gives 62:05.
  return Two(totalSeconds / 60) + ":" + Two(totalSeconds % 60);
}

std::string TimeUtils::FormatTime(std::int64_t totalSeconds) {
  return Two(totalSeconds / 3600) + ":" + Two(totalSeconds % 3600 / 60) + ":" + Two(totalSeconds % 60);
}

std::string TimeUtils::FormatDayTime(std::int64_t totalSeconds) {
  // Each remainder feeds the next smaller unit: 93784 gives 01:02:03:04.
  return Two(totalSeconds / 86400) + ":" + Two(totalSeconds % 86400 / 3600) + ":" + Two(totalSeconds % 3600 / 60) +
         ":" + Two(totalSeconds % 60);
}

}  // namespace Glentary
