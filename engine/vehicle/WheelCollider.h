#pragma once
// A suspended, driven wheel of the nearest ancestor Rigidbody, simulated as a ray (Bullet's
// raycast vehicle). The object's position is the top of the suspension.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelVehicles;

struct WheelHit {
  Vector3 point;
  Vector3 normal;
};

class WheelCollider : public Component {
 public:
  float radius = 0.35f;
  float suspensionDistance = 0.25f;  // rest length of the suspension (m)
  float suspensionSpring = 40.0f;    // stiffness per kilogram of the car ((N/m)/kg)
  float suspensionDamper = 4.0f;     // damping per kilogram while compressing
  float suspensionRebound = 3.0f;    // damping per kilogram while extending
  float grip = 2.0f;                 // tyre friction: the largest force per unit of load
  float rollInfluence = 0.1f;        // 0 keeps cornering forces from rolling the car

  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees, positive turns right

  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  bool GetGroundHit(WheelHit& hit) const;
  // Centre and rotation of the wheel (steering and spin included) after the last step.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class WheelVehicles;
  WheelVehicles* vehicles_ = nullptr;
  bool grounded_ = false;
  float rpm_ = 0;
  WheelHit hit_;
  Vector3 posePosition_;
  Quaternion poseRotation_;
  bool hasPose_ = false;
};

}  // namespace engine
