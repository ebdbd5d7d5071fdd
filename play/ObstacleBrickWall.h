#pragma once
// A wall of loose bricks across the track: any unprotected car bursts it, and one without a
// shovel takes a hit doing so.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "play/ObstacleBase.h"

namespace engine {
class Rigidbody;
}

class ObstacleBrickWall : public ObstacleBase {
 public:
  static constexpr float kBurstRadius = 10;

  // Scene value: holds the bricks, each with its own rigid body.
  engine::Ref<engine::GameObject> BricksRoot;

  // Run time.
  std::vector<engine::Ref<engine::Rigidbody>> rbBricks;

  void OnHit(PlayerLogic* player) override;
  // Sends the bricks flying at `speed` (m/s) away from a point 1 m behind the wall.
  void Break(float speed);

  void Serialize(engine::Fields& f) override;
  void Start() override;
};
