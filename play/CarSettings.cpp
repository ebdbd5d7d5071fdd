/*
 * Answers the car code's questions about configuration and time and passes on vibration requests,
 * with a quiet fallback where a service is absent.
 */
#include "play/CarSettings.h"

#include "data/GameConfigManager.h"
#include "data/GameVibrationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Time.h"

namespace CarSettings {

Korvane::GameConfigManager* Config() { return Korvane::KorvaneGameCommercializationManager::ConfigOrNull(); }

bool ItemMode() {
  // No configuration counts as item mode off.
  const Korvane::GameConfigManager* c = Config();
  return c && c->EnablePlayerAssemble();
}

float Now() { return engine::Time::realtimeSinceStartup(); }

void Haptic() {
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  // The root can exist without a vibration manager, so both are checked.
  if (root && root->GameVibrationMgr) root->GameVibrationMgr->DoHaptic();
}

}  // namespace CarSettings
