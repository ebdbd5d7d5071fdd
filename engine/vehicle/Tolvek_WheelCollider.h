#pragma once
// A wheel of a car controller: which jobs it does (drive, steer, brake, handbrake) and the
// wheel model it turns; the physics sits in the WheelCollider on the same object.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace engine {

class WheelCollider;

class Tolvek_WheelCollider : public Component {
 public:
  bool canPower = false;
  bool canSteer = false;
  bool canBrake = true;
  bool canHandbrake = false;
  Ref<Transform> wheelModel;  // optional visual, placed at the wheel's pose every frame

  // The WheelCollider on this object, added when missing.
  WheelCollider& wheelCollider();

  void Serialize(Fields& f) override;
  void Awake() override;
  void Update() override;

 private:
  WheelCollider* collider_ = nullptr;
};

}  // namespace engine
