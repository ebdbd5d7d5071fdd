#pragma once
// The spin after a spin ramp: two seconds of torque about the car's up axis while it flies on
// along the ramp, steering pushing it sideways, once per car.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
namespace Quillmoor::Global {
class DamageTrigger;
}
class YRotateTrigger;

namespace Korvane {

class Tolvek_CarControllerV3;

class PlayerYRotate : public engine::Component {
 public:
  float Acceleration = 500;
  float RightAcceleration = 10;
  float ForwardAcceleration = 10;
  float Duration = 2;
  float TriggerScale = 1.3f;
  float timeRemain = 0;
  bool towardsRight = false;
  engine::Ref<Tolvek_CarControllerV3> carController;
  engine::Ref<engine::Rigidbody> carRigid;
  engine::Ref<engine::Rigidbody> busAttacherRigid;
  engine::Ref<engine::GameObject> particle;
  engine::Vector3 triggerRightDir;
  engine::Vector3 triggerForwardDir;
  bool exitTriggered = false;

  void ExitTrigger(Tolvek_CarControllerV3& controller, Quillmoor::Global::DamageTrigger* damageTrigger,
                   engine::GameObject* particle, YRotateTrigger& trigger);
  void EnableYRoll(Tolvek_CarControllerV3& controller, Quillmoor::Global::DamageTrigger* damageTrigger,
                   engine::GameObject* particle, YRotateTrigger& trigger);
  // Kept for the swipe and time-scale hooks of the ramps; they do nothing.
  void EnterTrigger() {}
  void OnSwipeEast() {}
  void OnSwipeWest() {}
  void RestoreTimeScale() {}

  void Serialize(engine::Fields& f) override;
  void FixedUpdate() override;
};

}  // namespace Korvane
