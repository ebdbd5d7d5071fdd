/*
 * Rolls a car about its length for a set time after it leaves a ramp trigger. ExitTrigger lets the
 * first exit through to EnableZRoll, which stores the car, the ramp's direction and the effect
 * object; FixedUpdate then applies torque and steering force until timeRemain runs out, and hands
 * the inputs back once.
 */
#include "play/PlayerZRotate.h"

#include "destruction/DamageTrigger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "play/StuntCommon.h"
#include "play/Tolvek_CarControllerV3.h"
#include "play/TouchInputManager.h"
#include "play/TrackMarkers.h"

ENGINE_COMPONENT(PlayerZRotate);

void PlayerZRotate::Serialize(engine::Fields& f) {
  f("Acceleration", Acceleration);
  f("RightAcceleration", RightAcceleration);
  f("Duration", Duration);
  f("TriggerScale", TriggerScale);
}

void PlayerZRotate::ExitTrigger(Korvane::Tolvek_CarControllerV3& controller,
                                Quillmoor::Global::DamageTrigger* damageTrigger, engine::GameObject* fx,
                                ZRotateTrigger& trigger) {
  if (exitTriggered) return;
  exitTriggered = true;
  EnableZRoll(controller, damageTrigger, fx, trigger);
}

void PlayerZRotate::EnableZRoll(Korvane::Tolvek_CarControllerV3& controller,
                                Quillmoor::Global::DamageTrigger* damageTrigger, engine::GameObject* fx,
                                ZRotateTrigger& trigger) {
  // Taken once at the exit, so the sideways push keeps to the ramp's axis while the car's own
  // right direction turns with the roll.
  triggerRightDir = trigger.transform().right();
  clockWise = trigger.ClockWise;
  timeRemain = Duration;
  carController = &controller;
  particle = fx;
  if (fx) fx->SetActive(true);
  carRigid = controller.rigid.get();
  if (controller.attachedTrailer) busAttacherRigid = controller.attachedTrailerRigid.get();
  // A second run would enlarge the already enlarged box: 1.2 times, then 1.44 times.
  StuntCommon::EnlargeDamageBox(damageTrigger, TriggerScale);
}

void PlayerZRotate::FixedUpdate() {
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  if (timeRemain > 0) {
    timeRemain -= engine::Time::fixedDeltaTime();
    if (!car) return;
    car->forceBoostInput = true;
    car->forceDisableSteerInput = true;
    engine::Rigidbody* rb = carRigid.get();
    if (!rb) return;
    // With a trailer both the torque and the side force double, by default 500 to 1000 and 10 to
    // 20.
    const float k = busAttacherRigid ? 2.0f : 1.0f;
    engine::Vector3 torque = rb->transform().forward() * (k * Acceleration);
    rb->AddTorque(clockWise ? -torque : torque, engine::ForceMode::Acceleration);
    TouchInputManager* touch = TouchInputManager::Instance();
    const float steer = touch ? touch->GetSteerInputRaw() : 0.0f;
    rb->AddForce(triggerRightDir * (k * RightAcceleration * steer), engine::ForceMode::Acceleration);
    // Drag this low leaves the spin almost undamped.
    rb->set_angularDrag(0.01f);
  } else if (car) {
    if (engine::GameObject* fx = particle.get()) fx->SetActive(false);
    car->forceBoostInput = false;
    car->forceDisableSteerInput = false;
    // Clearing carController makes this branch run once, so later steps leave the inputs alone.
    particle = nullptr;
    carController = nullptr;
    carRigid = nullptr;
  }
}
