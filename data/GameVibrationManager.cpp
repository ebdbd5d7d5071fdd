/*
 * Limits how often the medium haptic pulse can fire. OnInit prepares the platform's haptics and
 * DoHaptic sends the pulses.
 */
#include "data/GameVibrationManager.h"

#include "data/HapticsCustom.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"

namespace Korvane {

void GameVibrationManager::OnInit() {
  // Starting one threshold below zero lets even a pulse at time 0 pass.
  lastVibrationTimeSinceStartup = -timeThresholdBetweenVibration;
  engine::Haptics& haptics = engine::Haptics::Current();
  if (haptics.platform() == engine::RuntimePlatform::Android) {
    // Android 8 and later: the medium pulse's effect is built now, once, for every pulse.
    if (haptics.androidApiLevel() >= 26)
      HapticsCustom::Custom_Init_Haptic(engine::HapticTypes::MediumImpact, false, false, nullptr, -1);
  } else if (haptics.platform() == engine::RuntimePlatform::IPhonePlayer) {
    haptics.IOSInitializeHaptics();
  }
}

void GameVibrationManager::DoHaptic() {
  const float now = engine::Time::realtimeSinceStartup();
  if (now - lastVibrationTimeSinceStartup < timeThresholdBetweenVibration) return;
  HapticsCustom::Custom_Haptic(engine::HapticTypes::MediumImpact, false, false, nullptr, -1);
  // Dropped requests do not move this time: of requests at 1.00, 1.06 and 1.12 s, the first and
  // third pulse.
  lastVibrationTimeSinceStartup = now;
}

}  // namespace Korvane
