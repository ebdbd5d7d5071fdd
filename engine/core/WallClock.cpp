/*
 * Converts between Unix seconds and calendar fields, and reads the time from the clock chosen for
 * the current runtime or else from the machine's. Calendar derives its seconds, milliseconds and
 * ticks from UnixMicroseconds, so a replacement clock changes them together.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Runtime.h"

namespace engine {

CivilTime CivilFromUnixSeconds(long long unixSeconds) {
  using namespace std::chrono;
  auto tp = sys_seconds{seconds{unixSeconds}};
  // Rounds down rather than toward zero, so times before 1970 work: -1 falls on the day before the
  // epoch, at 23:59:59.
  auto day = floor<days>(tp);
  year_month_day ymd{day};
  hh_mm_ss<seconds> hms{tp - day};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())};
}

long long UnixSecondsFromCivil(const CivilTime& t) {
  using namespace std::chrono;
  year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                     day{static_cast<unsigned>(t.day)}};
  // The time fields are simply added, so an hour of 24 runs on into the next day.
  return sys_days{ymd}.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL +
         t.second;
}

long long WallClock::UnixMicroseconds() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int WallClock::UtcOffsetSeconds(long long unixSeconds) const {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A time that cannot be converted counts as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

namespace {
// The runtime's choice of wall clock.
struct WallClockSetting : RuntimeService {
  std::shared_ptr<WallClock> clock;
};
}  // namespace

const WallClock& Calendar::clock() {
  static const WallClock machine;
  Runtime* r = Runtime::CurrentOrNull();
  WallClockSetting* s = r ? r->FindService<WallClockSetting>() : nullptr;
  // The machine's clock also answers when the setting holds null, so Use(nullptr) goes back to it.
  return s && s->clock ? *s->clock : machine;
}

void Calendar::Use(std::shared_ptr<WallClock> clock) {
  Runtime::Current().Service<WallClockSetting>().clock = std::move(clock);
}

long long Calendar::UnixSeconds() { return clock().UnixMicroseconds() / 1000000; }
long long Calendar::UnixMilliseconds() { return clock().UnixMicroseconds() / 1000; }
// A tick is a tenth of a microsecond.
long long Calendar::UnixTicks() { return clock().UnixMicroseconds() * 10; }
int Calendar::UtcOffsetSeconds(long long unixSeconds) { return clock().UtcOffsetSeconds(unixSeconds); }

CivilTime Calendar::LocalTime(long long unixSeconds) {
  // Shifts by the offset in force at that moment and splits the sum as if it were UTC: with an
  // offset of 3600, second 0 reads 01:00:00.
  return CivilFromUnixSeconds(unixSeconds + UtcOffsetSeconds(unixSeconds));
}

}  // namespace engine
