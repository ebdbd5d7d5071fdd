#pragma once
// Test harness: fires a projectile from the shoot point each time the left mouse button goes
// down; a projectile lives 10 s at most.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace Quillmoor::Global {

class ShootScript : public engine::Component {
 public:
  static constexpr float kProjectileLifetime = 10;

  engine::Template Projectile;
  engine::Ref<engine::Transform> ShootPoint;
  int ProjectileSpeed = 0;  // units per second

  void Update() override;
  // The projectile made, or null when there is no template or shoot point (logged).
  engine::GameObject* Shoot();
  void Serialize(engine::Fields& f) override;
};

}  // namespace Quillmoor::Global
