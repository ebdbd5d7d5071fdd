/*
 * Ties a car's wheel to the physics wheel on the same object and copies that wheel's pose onto the
 * optional model each frame.
 */
#include "engine/vehicle/Tolvek_WheelCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

ENGINE_COMPONENT(Tolvek_WheelCollider);

void Tolvek_WheelCollider::Serialize(Fields& f) {
  f("canPower", canPower);
  f("canSteer", canSteer);
  f("canBrake", canBrake);
  f("canHandbrake", canHandbrake);
  f("wheelModel", wheelModel);
}

WheelCollider& Tolvek_WheelCollider::wheelCollider() {
  // Looked up once and cached as a bare pointer, so the collider must live as long as this wheel
  // uses it.
  if (!collider_) collider_ = GetComponent<WheelCollider>();
  if (!collider_) collider_ = gameObject().AddComponent<WheelCollider>();
  return *collider_;
}

void Tolvek_WheelCollider::Awake() { wheelCollider(); }

void Tolvek_WheelCollider::Update() {
  Transform* model = wheelModel.get();
  if (!model) return;
  Vector3 p;
  Quaternion q;
  wheelCollider().GetWorldPose(p, q);
  model->SetPositionAndRotation(p, q);
}

}  // namespace engine
