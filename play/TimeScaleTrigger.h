#pragma once
// A slow-motion zone: the game runs at TimeScale while a car is inside.

#include "engine/core/Component.h"

class TimeScaleTrigger : public engine::Component {
 public:
  float TimeScale = 1;

  void Serialize(engine::Fields& f) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
