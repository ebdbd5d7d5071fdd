/*
 * Reads two configuration switches once at Start, so changing them later doesn't bring the object
 * back.
 */
#include "play/CollisionProtectorConfig.h"

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENGINE_COMPONENT(CollisionProtectorConfig);

void CollisionProtectorConfig::Start() {
  const Korvane::GameConfigManager* config = Korvane::KorvaneGameCommercializationManager::ConfigOrNull();
  // Either switch is enough; without a configuration the object goes off.
  const bool keep = config && (config->EnableCollisionProtector() || config->EnableHyperCasualControl());
  if (!keep) gameObject().SetActive(false);
}
