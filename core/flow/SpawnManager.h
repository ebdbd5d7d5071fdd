#pragma once
// Spawns the main character; here it only announces the spawn, the level's play logic places
// the cars itself.

#include "core/kit/MulticastAction.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace Korvane {

class SpawnManager {
 public:
  inline static MulticastAction<> mainCharacterSpawned;

  // Each raises mainCharacterSpawned on its first step and ends; the arguments are not read.
  engine::Routine SpawnAtSavepoint(int spawnSubsceneIndex, int spawnSavepointIndex);
  engine::Routine SpawnAtTransform(engine::Transform* transform);
};

}  // namespace Korvane
