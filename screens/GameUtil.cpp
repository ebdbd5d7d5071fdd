#include "screens/GameUtil.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "core/kit/TimeUtil.h"
#include "sdk/GlentSDK.h"

namespace Korvane {

namespace {

// The last toast time lives as long as the runtime (the process, in the game).
struct NetworkToastClock : engine::RuntimeService {
  float sLastShowNetworkToastTime = 0;
  int shown = 0;  // also tells a first toast at game time 0 from none at all
};

NetworkToastClock& ToastClock() { return engine::Runtime::Current().Service<NetworkToastClock>(); }

}  // namespace

bool GameUtil::IsNetworkValid() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void GameUtil::ShowNetworkToast() {
  NetworkToastClock& clock = ToastClock();
  const float now = engine::Time::time();
  if (clock.shown > 0 && now - clock.sLastShowNetworkToastTime < kNetworkToastInterval)
    return;
  clock.sLastShowNetworkToastTime = now;
  ++clock.shown;
  engine::Log::Info(std::string("Toast: ") + kNetworkToastText);
  Glentary::GlentSDK::ShowToastText(kNetworkToastText);
}

int GameUtil::NetworkToastCount() { return ToastClock().shown; }

void GameUtil::RecordCreateAccountTime() {
  engine::PlayerPrefs::SetString(kCreateAccountTimeKey, std::to_string(TimeUtil::GetNowTimestampS()));
  engine::PlayerPrefs::Save();
}

}  // namespace Korvane
