/*
 * Keeps a car off the barrier on one side of the track. The first car to touch the trigger is
 * remembered until a player activation clears it; on each later physics contact OnTriggerStay
 * pushes that car away from the side, turns it back if it heads into the barrier, and strips its
 * sideways speed and yaw.
 */
#include "play/Quon_BarrierCollisionProtector.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "play/GamePlayLogic.h"

ENGINE_COMPONENT(Quon_BarrierCollisionProtector);

ENGINE_ENUM_NAMES(Quon_BarrierCollisionProtector::CollisionSide,
                  {Quon_BarrierCollisionProtector::CollisionSide::Left, "Left"},
                  {Quon_BarrierCollisionProtector::CollisionSide::Right, "Right"})

void Quon_BarrierCollisionProtector::Serialize(engine::Fields& f) { f("collisionSide", collisionSide); }

void Quon_BarrierCollisionProtector::Awake() {
  // Flattened to the ground plane but not normalised, which is enough because only the sign of the
  // later cross product is used.
  const engine::Vector3 forward = transform().forward();
  forwardXZ = {forward.x, 0, forward.z};
}

void Quon_BarrierCollisionProtector::OnEnable() {
  activePlayerHandle_ = Korvane::GamePlayLogic::OnActivePlayer.Add([this](int index) { OnRefreshPlayer(index); });
}

// The listener captures this, so it must be removed when the component is disabled.
void Quon_BarrierCollisionProtector::OnDisable() { Korvane::GamePlayLogic::OnActivePlayer.Remove(activePlayerHandle_); }

void Quon_BarrierCollisionProtector::OnRefreshPlayer(int) {
  playerRigid = nullptr;
  playerTransform = nullptr;
}

void Quon_BarrierCollisionProtector::OnTriggerStay(engine::Collider& other) {
  if (!playerRigid) {
    if (auto* car = other.gameObject().GetComponentInParent<engine::Tolvek_CarControllerV3>()) {
      // The car's own body reference comes first; a body on the car's object is the fallback.
      engine::Rigidbody* body = car->rigid ? car->rigid.get() : car->GetComponent<engine::Rigidbody>();
      playerRigid = body;
      playerTransform = body ? &body->transform() : nullptr;
    }
  }
  engine::Rigidbody* body = playerRigid.get();
  engine::Transform* car = playerTransform.get();
  if (!body || !car) return;
  // Only the remembered car's own colliders count: a brick or a fallen block lying in the
  // trigger must not shove the car wherever it is.
  if (other.attachedRigidbody() != body) return;

  const engine::Vector3 forward = car->forward();
  playerForwardXZ = {forward.x, 0, forward.z};
  // The sign tells which way the car points relative to the barrier. With the barrier facing (0,
  // 0, 1) and the car (0.6, 0, 0.8), c is -0.6: the car heads toward +x, so a Right barrier yaws
  // it back.
  const float c = forwardXZ.x * playerForwardXZ.z - playerForwardXZ.x * forwardXZ.z;
  if (collisionSide == CollisionSide::Right) {
    body->AddForce(engine::Vector3::right() * -kPush, engine::ForceMode::Acceleration);
    if (c < 0) body->AddTorque(engine::Vector3::up() * -kPush, engine::ForceMode::Acceleration);
  } else {
    body->AddForce(engine::Vector3::right() * kPush, engine::ForceMode::Acceleration);
    if (c > 0) body->AddTorque(engine::Vector3::up() * kPush, engine::ForceMode::Acceleration);
  }
  const engine::Vector3 v = body->velocity();
  const engine::Vector3 w = body->angularVelocity();
  // These are world axes, so the track is taken to run along world z: height and forward speed
  // stay, x is dropped.
  playerRigidVelocity = {0, v.y, v.z};
  playerAngularVelocity = {w.x, 0, 0};
  body->set_velocity(playerRigidVelocity);
  body->set_angularVelocity(playerAngularVelocity);
}
