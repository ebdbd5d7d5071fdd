/*
 * Converts between second counts and local calendar time, and adds small version and float
 * helpers. Both conversions use the same offset, the zone's at the epoch, so a round trip gives
 * back the same seconds unless the sum hit a 64-bit limit.
 */
#include "screens/AppUtility.h"

#include <charconv>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "engine/math/Mathf.h"

namespace Korvane {

namespace {
std::int64_t LocalEpochOffset() { return engine::Calendar::UtcOffsetSeconds(0); }
}  // namespace

bool AppUtility::IsToday(std::int64_t time) {
  return TimeUtil::IsSameDay(GetDateTime(time), TimeUtil::DateTimeFromTimestampS(TimeUtil::GetNowTimestampS()));
}

LocalDateTime AppUtility::GetDateTime(std::int64_t timeStamp) {
  return engine::CivilFromUnixSeconds(Plus(LocalEpochOffset(), timeStamp));
}

std::int64_t AppUtility::GetTimeStamp(const LocalDateTime& dateTime) {
  return engine::UnixSecondsFromCivil(dateTime) - LocalEpochOffset();
}

std::int64_t AppUtility::Plus(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // A sum can overflow only when both numbers have the same sign, so the sign of b alone tells
  // which limit was passed.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return sum;
}

std::int32_t AppUtility::VersionNumber(const std::string& version) {
  std::string digits;
  for (char c : version)
    if (c != '.') digits += c;
  std::int32_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // The whole text must be used up: "1.2b" stops at the b and gives 0, and so does a number above
  // 2147483647.
  if (digits.empty() || ec != std::errc() || ptr != end) return 0;
  return value;
}

std::int32_t AppUtility::GetAppVersion() { return VersionNumber(engine::Application::version()); }

std::string AppUtility::GetSystemLanguage() { return engine::Application::systemLanguage(); }

// Floats that are approximately equal count as neither larger nor smaller, so both tests return
// false for them.
bool AppUtility::LargeThan(float a, float b) { return a > b && !engine::Mathf::Approximately(a, b); }

bool AppUtility::LessThan(float a, float b) { return a < b && !engine::Mathf::Approximately(a, b); }

}  // namespace Korvane
