#pragma once
// Deals its damage to whatever damageable thing enters its trigger (every player car has one).

#include "engine/core/Component.h"

namespace Quillmoor::Global {

class DamageTrigger : public engine::Component {
 public:
  float Damage = 0;

  void Serialize(engine::Fields& f) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Quillmoor::Global
