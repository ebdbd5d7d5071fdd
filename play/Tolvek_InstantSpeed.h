#pragma once
// Holds a car at a target speed: always, for 1 s after each enabling, or for 1 s after Launch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
namespace Korvane {
class Tolvek_CarControllerV3;
}

enum class AccelerationType { Continous = 0, StartOnce = 1, Invoke = 2 };

class Tolvek_InstantSpeed : public engine::Component {
 public:
  AccelerationType accelerationType = AccelerationType::Continous;
  float targetSpeed = 100;  // km/h
  float currentSpeed = 0;   // km/h
  float timer = 0;          // s
  engine::Ref<Korvane::Tolvek_CarControllerV3> carControllerV3;
  engine::Ref<engine::Rigidbody> rigid;

  void Launch() { timer = 1; }

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
};
