#pragma once
// The advert front: started once by the launch sequence. Init starts the daily online-time
// clock, reads the stored platform preferences and starts the game server's repeating
// key-action request on this object; pause, resume and quit reach the online-time clock.
#include <memory>

#include "core/kit/MonoSingleton.h"
#include "engine/core/Routine.h"
#include "sdk/GameRootTime.h"
#include "sdk/PlatformPrefs.h"

class AdManager : public Korvane::MonoSingleton<AdManager> {
 public:
  void Init();
  bool IsInit() const { return isInit_; }
  // The banner goes with the show logic; until then there is none to hide.
  void HideBannerAd(int tu);

  // The run's online-time clock and its stored day.
  static Korvane::GameRootTime& mGameTime();
  static Korvane::PlatformPrefs& mPrefs();

  void Awake() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;

 private:
  bool isInit_ = false;
};
