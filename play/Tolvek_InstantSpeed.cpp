/*
 * Drives the car's forward speed toward a target by rewriting the rigidbody's velocity in the
 * physics step. OnEnable or Launch fills a one-second timer, Update runs it down, and FixedUpdate
 * acts while time is left, or at any time in the continuous mode.
 */
#include "play/Tolvek_InstantSpeed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "play/Tolvek_CarControllerV3.h"

ENGINE_COMPONENT(Tolvek_InstantSpeed);

void Tolvek_InstantSpeed::Serialize(engine::Fields& f) {
  int type = static_cast<int>(accelerationType);
  f("accelerationType", type);
  // The clamp keeps a stored number from becoming an undefined mode: 7 ends up as 2.
  accelerationType = static_cast<AccelerationType>(std::clamp(type, 0, 2));
  f("targetSpeed", targetSpeed);
}

void Tolvek_InstantSpeed::Start() {
  carControllerV3 = GetComponent<Korvane::Tolvek_CarControllerV3>();
  rigid = GetComponent<engine::Rigidbody>();
}

void Tolvek_InstantSpeed::OnEnable() {
  if (accelerationType == AccelerationType::StartOnce) timer = 1;
}

void Tolvek_InstantSpeed::Update() {
  if (timer > 0) timer -= engine::Time::deltaTime();
  timer = std::clamp(timer, 0.0f, 1.0f);
}

void Tolvek_InstantSpeed::FixedUpdate() {
  if (accelerationType != AccelerationType::Continous && timer <= 0) return;
  engine::Rigidbody* rb = rigid.get();
  Korvane::Tolvek_CarControllerV3* car = carControllerV3.get();
  if (!rb || !car) return;
  // In the car's own axes only z changes, so sideways and vertical motion are kept.
  engine::Vector3 v = transform().InverseTransformDirection(rb->velocity());
  currentSpeed = car->speed;
  if (car->speed < targetSpeed) {
    const float target = targetSpeed / 3.6f;
    // At most 50 m/s per second: a 0.02 s step moves the speed by up to 1 m/s, and a smaller gap
    // lands exactly on the target instead of overshooting.
    const float step = 50 * engine::Time::fixedDeltaTime();
    v.z = std::abs(target - v.z) <= step ? target : v.z + (target > v.z ? step : -step);
  }
  rb->set_velocity(transform().TransformDirection(v));
}
