/*
 * Raises mainCharacterSpawned through SafeExecute from either spawn routine, which then ends
 * without waiting for anything.
 */
#include "core/flow/SpawnManager.h"

#include "core/kit/RZUtilities.h"

namespace Korvane {

engine::Routine SpawnManager::SpawnAtSavepoint(int, int) {
  RZUtilities::SafeExecute(mainCharacterSpawned);
  co_return;
}

engine::Routine SpawnManager::SpawnAtTransform(engine::Transform*) {
  RZUtilities::SafeExecute(mainCharacterSpawned);
  co_return;
}

}  // namespace Korvane
