/*
 * Turns an object by a fixed angle per physics step while started is set. Without a rigid body the
 * transform is turned directly, one axis after another; with one, the new rotation is worked out
 * from Euler angles and handed to the body.
 */
#include "play/RotateForever.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(RotateForever);

void RotateForever::Serialize(engine::Fields& f) {
  f("autoStart", autoStart);
  f("rotationSpeed", rotationSpeed);
  f("rotateAroundX", rotateAroundX);
  f("rotateAroundY", rotateAroundY);
  f("rotateAroundZ", rotateAroundZ);
  f("useWorldSpace", useWorldSpace);
}

void RotateForever::Start() {
  // With autoStart off, started is left as it is, so an earlier OnStartRotation still holds.
  if (autoStart) started = true;
  _rigidbody = GetComponent<engine::Rigidbody>();
}

namespace {

float NonNegative(float degrees) {
  // fmod keeps the sign, so negative results need a full turn added: -30 becomes 330, 725 becomes
  // 5.
  const float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

void RotateForever::FixedUpdate() {
  if (!started) return;
  // At speed 1 and a 0.02 s step this is 3.6 degrees.
  const float a = rotationSpeed * 180.0f * engine::Time::deltaTime() * rotationSign;
  engine::Transform& t = transform();

  engine::Rigidbody* body = _rigidbody.get();
  if (!body) {
    auto turn = [&](bool on, engine::Vector3 axis) {
      if (!on) return;
      const engine::Quaternion q = engine::Quaternion::AngleAxis(a, axis);
      if (useWorldSpace)
        t.set_rotation(q * t.rotation());
      else
        t.set_localRotation(t.localRotation() * q);
    };
    turn(rotateAroundX, engine::Vector3::right());
    turn(rotateAroundY, engine::Vector3::up());
    turn(rotateAroundZ, engine::Vector3::back());
    return;
  }

  // Through the Euler angles, as the levels were tuned: x and y turn the other way round from
  // the transform branch above.
  engine::Vector3 euler = useWorldSpace ? t.eulerAngles() : t.localEulerAngles();
  euler = {NonNegative(euler.x), NonNegative(euler.y), NonNegative(euler.z)};
  if (rotateAroundX) euler.x -= a;
  if (rotateAroundY) euler.y -= a;
  if (rotateAroundZ) euler.z -= a;
  engine::Quaternion rotation = engine::Quaternion::Euler(euler);
  // MoveRotation takes a world rotation, so a local one is first combined with the parent's.
  if (!useWorldSpace)
    if (const engine::Transform* parent = t.parent()) rotation = parent->rotation() * rotation;
  body->MoveRotation(rotation);
}
