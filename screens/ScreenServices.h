#pragma once
// Short ways from a screen to the game-services root and the parts of it screens read.

#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"

namespace Korvane::screens {

inline KorvaneGameCommercializationManager* Root() { return KorvaneGameCommercializationManager::Instance(); }
inline GameDataSerializationManager* Save() { return KorvaneGameCommercializationManager::SaveOrNull(); }
inline GameConfigManager* Config() { return KorvaneGameCommercializationManager::ConfigOrNull(); }
inline bool AutoMove() {
  GameConfigManager* config = Config();
  return config ? config->EnableCarOperationAutoMove() : true;
}
inline bool StandardWeakness() {
  GameConfigManager* config = Config();
  return config ? config->EnableStandardWeakness() : true;
}

}  // namespace Korvane::screens
