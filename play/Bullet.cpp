/*
 * Moves a projectile by fixed steps and destroys its object when its time is up. Awake leaves it
 * idle, and Init places it, sets its velocity and starts the flight, so Init has to follow Awake,
 * which clears isMoving.
 */
#include "play/Bullet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(Bullet);

void Bullet::Serialize(engine::Fields& f) {
  f("LifeTime", LifeTime);
  f("Speed", Speed);
  f("SpawnInterval", SpawnInterval);
  f("Rigid", Rigid);
}

void Bullet::Awake() {
  if (!Rigid) Rigid = GetComponent<engine::Rigidbody>();
  if (Rigid) {
    Rigid->set_isKinematic(true);
    Rigid->set_useGravity(false);
  }
  isMoving = false;
}

void Bullet::Init(engine::Vector3 spawnPos, engine::Vector3 spawnDir) {
  transform().set_position(spawnPos);
  // A direction shorter than 0.0001 gives no usable heading, so the old rotation stays.
  if (spawnDir.SqrMagnitude() > 1e-8f) transform().set_rotation(engine::Quaternion::LookRotation(spawnDir));
  // The direction isn't normalized here: length 0.5 with Speed 40 flies at 20 m/s.
  velocity = spawnDir * Speed;
  if (Rigid) Rigid->set_isKinematic(true);
  isMoving = true;
  lifeTimeElapsed = 0;
}

void Bullet::KillSelf() {
  isMoving = false;
  engine::Destroy(&gameObject());
}

void Bullet::FixedUpdate() {
  if (!isMoving) return;
  // Tested before the move, so a bullet that has reached exactly LifeTime still takes one more
  // step.
  if (lifeTimeElapsed > LifeTime) {
    KillSelf();
    return;
  }
  const float h = engine::Time::fixedDeltaTime();
  if (Rigid) Rigid->MovePosition(Rigid->position() + velocity * h);
  else transform().set_position(transform().position() + velocity * h);
  lifeTimeElapsed += h;
}
