#pragma once
// The barrel roll after a roll ramp: two seconds of torque about the car's length, steering
// pushing it sideways along the ramp, once per car.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
namespace Korvane {
class Tolvek_CarControllerV3;
}
namespace Quillmoor::Global {
class DamageTrigger;
}
class ZRotateTrigger;

class PlayerZRotate : public engine::Component {
 public:
  float Acceleration = 500;
  float RightAcceleration = 10;
  float Duration = 2;
  float TriggerScale = 1.2f;
  float timeRemain = 0;
  bool clockWise = false;
  engine::Ref<Korvane::Tolvek_CarControllerV3> carController;
  engine::Ref<engine::Rigidbody> carRigid;
  engine::Ref<engine::Rigidbody> busAttacherRigid;
  engine::Ref<engine::GameObject> particle;
  engine::Vector3 triggerRightDir;
  bool exitTriggered = false;

  void ExitTrigger(Korvane::Tolvek_CarControllerV3& controller, Quillmoor::Global::DamageTrigger* damageTrigger,
                   engine::GameObject* particle, ZRotateTrigger& trigger);
  void EnableZRoll(Korvane::Tolvek_CarControllerV3& controller, Quillmoor::Global::DamageTrigger* damageTrigger,
                   engine::GameObject* particle, ZRotateTrigger& trigger);

  void Serialize(engine::Fields& f) override;
  void FixedUpdate() override;
};
