#pragma once
// The calendar clock and the time zone. The machine's by default; tests put a manual one in.

#include <memory>

namespace engine {

// Broken-down calendar time (proleptic Gregorian), seconds resolution.
struct CivilTime {
  int year = 1970, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
  bool operator==(const CivilTime&) const = default;
};

CivilTime CivilFromUnixSeconds(long long unixSeconds);
long long UnixSecondsFromCivil(const CivilTime& t);

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Microseconds since 1970-01-01 00:00:00 UTC.
  virtual long long UnixMicroseconds() const;
  // The local zone's offset from UTC at that moment, daylight saving included.
  virtual int UtcOffsetSeconds(long long unixSeconds) const;
};

// Stands still until told; one fixed zone offset.
class ManualWallClock : public WallClock {
 public:
  explicit ManualWallClock(long long unixMicroseconds = 0, int utcOffsetSeconds = 0)
      : now_(unixMicroseconds), offset_(utcOffsetSeconds) {}
  long long UnixMicroseconds() const override { return now_; }
  int UtcOffsetSeconds(long long) const override { return offset_; }
  void SetUnixSeconds(double seconds) { now_ = static_cast<long long>(seconds * 1e6); }
  void AdvanceSeconds(double seconds) { now_ += static_cast<long long>(seconds * 1e6); }
  void SetUtcOffsetSeconds(int seconds) { offset_ = seconds; }

 private:
  long long now_;
  int offset_;
};

// The current runtime's wall clock (the machine's without a runtime or until one is set).
class Calendar {
 public:
  static const WallClock& clock();
  // Null puts the machine's clock back.
  static void Use(std::shared_ptr<WallClock> clock);

  // Truncated toward zero, as stamps are.
  static long long UnixSeconds();
  static long long UnixMilliseconds();
  // 100 ns ticks since the Unix epoch.
  static long long UnixTicks();
  static int UtcOffsetSeconds(long long unixSeconds);
  // The local calendar time of a Unix stamp.
  static CivilTime LocalTime(long long unixSeconds);

  // 100 ns ticks from 0001-01-01 to 1970-01-01, for stamps counted from year 1.
  static constexpr long long kTicksAtUnixEpoch = 621355968000000000LL;
  static constexpr long long kTicksPerSecond = 10000000LL;
};

}  // namespace engine
