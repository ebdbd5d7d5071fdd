#pragma once
// Activates a scene object once the car with the given index becomes active.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ActiveByPlayerIndex : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Target;
  int ActivePlayerIndex = 0;

  void Serialize(engine::Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int handle_ = 0;
};
