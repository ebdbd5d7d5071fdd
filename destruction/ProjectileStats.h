#pragma once
// Test harness: a projectile that damages what it hits, if that can take damage, and vanishes.

#include "engine/core/Component.h"

namespace Quillmoor::Global {

class ProjectileStats : public engine::Component {
 public:
  float Damage = 0;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void Serialize(engine::Fields& f) override;
};

}  // namespace Quillmoor::Global
