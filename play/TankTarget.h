#pragma once
// The level's aim line on the giant for the helper tank (and the gun item): two end points.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TankTarget : public engine::Component {
 public:
  engine::Ref<engine::Transform> Point0;
  engine::Ref<engine::Transform> Point1;

  void Serialize(engine::Fields& f) override;
  void OnEnable() override;
  void Start() override;

 private:
  void Register();
};
