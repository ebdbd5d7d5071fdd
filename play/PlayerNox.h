#pragma once
// The nitro strip's push: half a second of forward acceleration while the car is on the ground,
// with the boost input forced.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
namespace Korvane {
class Tolvek_CarControllerV3;
}

class PlayerNox : public engine::Component {
 public:
  float Acceleration = 50;  // m/s²
  float Duration = 0.5f;    // s
  float timeRemain = 0;
  engine::Ref<Korvane::Tolvek_CarControllerV3> carController;
  engine::Ref<engine::Rigidbody> carRigid;
  engine::Ref<engine::Rigidbody> busAttacherRigid;
  bool enterTrigger = false;

  void EnableNox(Korvane::Tolvek_CarControllerV3& controller);
  void EnterTrigger(Korvane::Tolvek_CarControllerV3& controller);
  void ExitTrigger(Korvane::Tolvek_CarControllerV3& controller);

  void Serialize(engine::Fields& f) override;
  void FixedUpdate() override;
};
