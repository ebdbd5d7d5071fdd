#include "ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "sdk/GameServer.h"
#include "sdk/SDKUtil.h"

namespace {

// Made at the first use of the front, kept for the run.
struct OnlineClock : engine::RuntimeService {
  Korvane::PlatformPrefs prefs;
  Korvane::GameRootTime time{prefs};
};

OnlineClock& Clock() { return engine::Runtime::Current().Service<OnlineClock>(); }

}  // namespace

Korvane::GameRootTime& AdManager::mGameTime() { return Clock().time; }
Korvane::PlatformPrefs& AdManager::mPrefs() { return Clock().prefs; }

void AdManager::Awake() {
  Korvane::SDKUtil::HideBannerAd = [](int tu) {
    if (AdManager* front = AdManager::Instance()) front->HideBannerAd(tu);
  };
}

void AdManager::Init() {
  engine::Log::Info("AdManager.Init()");
  isInit_ = true;
  mGameTime().Init();
  mPrefs().Init();
  StartRoutine(GameServer::CoContinueSendKeyAction());
}

void AdManager::HideBannerAd(int) {}

void AdManager::OnApplicationPause(bool pauseStatus) {
  mGameTime().OnApplicationPause(pauseStatus);
  if (pauseStatus) mPrefs().Save();
}

void AdManager::OnApplicationQuit() {
  mGameTime().OnApplicationPause(true);
  mPrefs().Save();
}
