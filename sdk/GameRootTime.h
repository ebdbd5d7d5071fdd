#pragma once
// Counts the seconds the game spends in the foreground per local calendar day: a stretch
// from a resume to the next pause goes to the stored day, split at local midnight, and each
// new daily total is sent as the usage record "play_game_time".
#include <cstdint>
#include <string>

#include "sdk/PlatformPrefs.h"

namespace Korvane {

class GameRootTime {
 public:
  static constexpr std::int64_t MAX_ONLINE_TIME_PER_DAY = 86400;

  explicit GameRootTime(PlatformPrefs& prefs) : prefs_(prefs) {}

  // Starts counting: the game is in the foreground from now.
  void Init();
  // Background (true) counts the stretch that ends now; foreground (false) starts a new one.
  // Before Init, and a second pause or resume in a row, change nothing.
  void OnApplicationPause(bool pauseStatus);
  void OnLeaveGame() { OnApplicationPause(true); }
  void HandleOnlineTime();
  void AddOnlineTrackingPoint(int timeMode, std::int64_t now);

  std::int64_t gameResumeTime() const { return mGameResumeTime; }
  bool foreground() const { return foreground_; }

 private:
  PlatformPrefs& prefs_;
  std::int64_t mGameResumeTime = 0;
  std::int32_t mLastOnlineTime = 0;
  std::string mLastOnlineDate;
  bool foreground_ = false;
};

}  // namespace Korvane
