/*
 * Holds a wheel's settings and its latest results, while WheelVehicles does the simulating.
 * Enabling registers the wheel there, and each simulated step fills the private contact, rpm and
 * pose that the getters return.
 */
#include "engine/vehicle/WheelCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/WheelVehicles.h"

namespace engine {

ENGINE_COMPONENT(WheelCollider);

void WheelCollider::Serialize(Fields& f) {
  f("radius", radius);
  f("suspensionDistance", suspensionDistance);
  f("suspensionSpring", suspensionSpring);
  f("suspensionDamper", suspensionDamper);
  f("suspensionRebound", suspensionRebound);
  f("grip", grip);
  f("rollInfluence", rollInfluence);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // In the air the caller's hit stays untouched, so the result must be checked first.
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  // Before the first step the wheel is shown at the full suspension length below its mount,
  // without steering or spin.
  if (hasPose_) {
    position = posePosition_;
    rotation = poseRotation_;
    return;
  }
  position = transform().position() - transform().up() * suspensionDistance;
  rotation = transform().rotation();
}

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void WheelCollider::OnEnable() {
  vehicles_ = &gameObject().runtime().Service<WheelVehicles>();
  vehicles_->Add(*this);
}

void WheelCollider::OnDisable() {
  if (vehicles_) vehicles_->Remove(*this);
  grounded_ = false;
  rpm_ = 0;
}

}  // namespace engine
