#pragma once
// Turns a collider on for good once the car with the given index becomes active.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class EnableColliderByPlayerIndex : public engine::Component {
 public:
  engine::Ref<engine::Collider> ColliderComp;
  int ActivePlayerIndex = 0;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int handle_ = 0;
};
