/*
 * Gives a car a timed forward push when it enters a trigger. EnterTrigger arms the run through
 * EnableNox, which fills timeRemain; FixedUpdate then counts it down, pushes the car and any
 * trailer, and on the first step after time runs out releases the boost input and lets go of the
 * car.
 */
#include "play/PlayerNox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "play/Tolvek_CarControllerV3.h"

ENGINE_COMPONENT(PlayerNox);

void PlayerNox::Serialize(engine::Fields& f) {
  f("Acceleration", Acceleration);
  f("Duration", Duration);
}

void PlayerNox::EnableNox(Korvane::Tolvek_CarControllerV3& controller) {
  carController = &controller;
  timeRemain = Duration;
  carRigid = controller.rigid.get();
  if (controller.attachedTrailer) busAttacherRigid = controller.attachedTrailerRigid.get();
}

void PlayerNox::EnterTrigger(Korvane::Tolvek_CarControllerV3& controller) {
  // Repeated enters before ExitTrigger are ignored, so they cannot refill timeRemain.
  if (enterTrigger) return;
  enterTrigger = true;
  EnableNox(controller);
}

void PlayerNox::ExitTrigger(Korvane::Tolvek_CarControllerV3&) { enterTrigger = false; }

void PlayerNox::FixedUpdate() {
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  if (timeRemain > 0) {
    // Time runs down in the air too; that part of the push is lost.
    timeRemain -= engine::Time::fixedDeltaTime();
    if (!car) return;
    engine::Rigidbody* rb = carRigid.get();
    if (car->isGrounded && rb) {
      rb->AddForce(rb->transform().forward() * Acceleration, engine::ForceMode::Acceleration);
      if (engine::Rigidbody* bus = busAttacherRigid.get())
        bus->AddForce(bus->transform().forward() * Acceleration, engine::ForceMode::Acceleration);
    }
    car->forceBoostInput = true;
  } else if (car) {
    car->forceBoostInput = false;
    carController = nullptr;
    carRigid = nullptr;
  }
}
