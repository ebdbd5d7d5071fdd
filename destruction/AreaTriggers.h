#pragma once
// Track zones around the flying hero's giant: a car entering a danger area switches his eye
// lasers on, one entering a safe area switches them off. A damage area marks where a car that
// touches it is lost; the car's own trigger handling does that.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Superman;

class DangerAreaTrigger : public engine::Component {
 public:
  engine::Ref<Superman> superman;

  void Serialize(engine::Fields& f) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

class SafeAreaTrigger : public engine::Component {
 public:
  engine::Ref<Superman> superman;

  void Serialize(engine::Fields& f) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

class DamageAreaTrigger : public engine::Component {};
