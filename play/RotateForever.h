#pragma once
// Spins its object at a constant rate about any of its axes, through its rigid body when it
// has one; scene events start, stop and reverse it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class RotateForever : public engine::Component {
 public:
  // Scene values.
  bool autoStart = true;
  float rotationSpeed = 1;  // half-turns per second
  bool rotateAroundX = false;
  bool rotateAroundY = false;
  bool rotateAroundZ = true;
  bool useWorldSpace = true;

  // Run time.
  bool started = false;
  float rotationSign = 1;
  engine::Ref<engine::Rigidbody> _rigidbody;

  void OnStartRotation() { started = true; }
  void OnStopRotation() { started = false; }
  void OnChangeRotationSign() { rotationSign = -rotationSign; }
  void OnChangeToPosDir() { rotationSign = 1; }
  void OnChangeToNegDir() { rotationSign = -1; }

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void FixedUpdate() override;
};
