#pragma once
// A crate cut into fragments at creation: only a car with the second shovel smashes it, and
// the car is never hurt by it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "play/ObstacleBase.h"

namespace engine {
class BoxCollider;
class MeshSlicer;
class Rigidbody;
}  // namespace engine

class ObstacleBreakableCrate : public ObstacleBase {
 public:
  static constexpr int kFragments = 16;
  static constexpr float kUpwardsModifier = 0.5f;

  // Scene value: the material of the cut faces.
  engine::MaterialPtr crossSectionMaterial;

  // Run time.
  engine::Ref<engine::BoxCollider> rootBoxCollider;
  engine::Ref<engine::Rigidbody> rootRigidBody;
  engine::Ref<engine::MeshSlicer> meshSlicer;
  std::vector<engine::Ref<engine::Rigidbody>> rbFragments;

  void OnHit(PlayerLogic* player) override;
  // Throws the fragments at `speed` (m/s) away from a point 1 m toward world -z from `carPosition`.
  void Break(float speed, engine::Vector3 carPosition);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};
