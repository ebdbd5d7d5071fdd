#include "data/GameVibrationManager.h"

#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"

namespace Korvane {

void GameVibrationManager::OnInit() {
  lastVibrationTimeSinceStartup = -timeThresholdBetweenVibration;
  engine::Haptics& haptics = engine::Haptics::Current();
  if (haptics.platform() == engine::RuntimePlatform::IPhonePlayer) haptics.IOSInitializeHaptics();
}

void GameVibrationManager::DoHaptic() {
  const float now = engine::Time::realtimeSinceStartup();
  if (now - lastVibrationTimeSinceStartup < timeThresholdBetweenVibration) return;
  engine::Haptics::Current().Haptic(engine::HapticTypes::MediumImpact);
  lastVibrationTimeSinceStartup = now;
}

}  // namespace Korvane
