#include "sdk/GameRootTime.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "core/kit/TimeUtil.h"
#include "sdk/TLog.h"

namespace Korvane {

namespace {
std::int32_t Seconds32(std::int64_t s) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, 0, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void GameRootTime::Init() {
  mGameResumeTime = TimeUtil::GetNowTimestampS();
  foreground_ = true;
}

void GameRootTime::OnApplicationPause(bool pauseStatus) {
  if (mGameResumeTime == 0) return;  // not started
  if (pauseStatus) {
    if (!foreground_) return;  // this stretch is counted already
    HandleOnlineTime();
    foreground_ = false;
  } else if (!foreground_) {
    mGameResumeTime = TimeUtil::GetNowTimestampS();
    foreground_ = true;
  }
}

void GameRootTime::HandleOnlineTime() {
  if (mGameResumeTime == 0) return;
  const std::int64_t now = TimeUtil::GetNowTimestampS();
  // A clock set back counts nothing rather than a negative stretch.
  const std::int32_t elapsed = Seconds32(now - mGameResumeTime);
  int mode = 1;
  if (TimeUtil::IsSameDay(prefs_.OnlineDate(), now)) {
    prefs_.set_OnlineTime(Seconds32(static_cast<std::int64_t>(prefs_.OnlineTime()) + elapsed));
  } else if (TimeUtil::IsSameDay(mGameResumeTime, now)) {
    mode = 2;
    prefs_.set_OnlineDate(now);
    prefs_.set_OnlineTime(elapsed);
  } else {
    // The stretch crossed midnight. Its part before midnight belongs to the day it began,
    // which is not the stored day when that one is older still.
    if (!TimeUtil::IsSameDay(prefs_.OnlineDate(), mGameResumeTime)) {
      prefs_.set_OnlineDate(mGameResumeTime);
      prefs_.set_OnlineTime(0);
    }
    const LocalDateTime today = TimeUtil::DateTimeFromTimestampS(now);
    const std::int64_t midnight = TimeUtil::GetTicksS({today.year, today.month, today.day});
    prefs_.set_OnlineTime(Seconds32(static_cast<std::int64_t>(prefs_.OnlineTime()) + std::max<std::int64_t>(0, midnight - mGameResumeTime)));
    AddOnlineTrackingPoint(3, now);
    prefs_.set_OnlineDate(now);
    prefs_.set_OnlineTime(Seconds32(now - midnight));
    mode = 4;
  }
  AddOnlineTrackingPoint(mode, now);
}

void GameRootTime::AddOnlineTrackingPoint(int timeMode, std::int64_t now) {
  const std::int32_t total = prefs_.OnlineTime();
  const std::string date = TimeUtil::GetShortTimeString(prefs_.OnlineDate());
  if (total > MAX_ONLINE_TIME_PER_DAY) {
    const std::string info = engine::Format("time: {0}, date: {1}, time_mode: {2}, ", total, date, timeMode) +
                             engine::Format("now: {0}, game_resume_time: {1}", now, mGameResumeTime);
    TLog::Add("path_login", "play_game_time_error", "info", info);
    engine::Log::Error(info);
    prefs_.set_OnlineDate(now);
    prefs_.set_OnlineTime(0);
    return;
  }
  // A day's total equal to the previous day's is news as well: the day is compared too.
  if (total == mLastOnlineTime && (date == mLastOnlineDate || mLastOnlineDate.empty())) return;
  mLastOnlineTime = total;
  mLastOnlineDate = date;
  TLog::Add("path_login", "play_game_time", "time", total, "date", date, "time_mode", timeMode, "now", now);
}

}  // namespace Korvane
