/*
 * Drives an object from target to target in fixed steps by controlling its speed. Start caches the
 * transforms and picks the first destination; FixedUpdate then waits out the pause, accelerates or
 * brakes by the remaining distance, and moves. A speed of exactly 0 after a step is the sign of
 * arrival: it advances a running index, which the route mode maps to a target, and may finish the
 * route.
 */
#include "play/MoveTowardsSequence.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "core/kit/RZUtilities.h"

ENGINE_COMPONENT(MoveTowardsSequence);

ENGINE_ENUM_NAMES(MoveTowardsSequence::MOVEMODE, {MoveTowardsSequence::MOVEMODE::ONCE, "ONCE"},
                  {MoveTowardsSequence::MOVEMODE::CIRCLE, "CIRCLE"},
                  {MoveTowardsSequence::MOVEMODE::PINGPONG, "PINGPONG"})

void MoveTowardsSequence::Serialize(engine::Fields& f) {
  f("gameObjectToMove", gameObjectToMove);
  f("targetObjects", targetObjects);
  f("maxSpeed", maxSpeed);
  f("finishDistance", finishDistance);
  f("segementFinishWaitTime", segementFinishWaitTime);
  f("easeInTime", easeInTime);
  f("easeInStartFraction", easeInStartFraction);
  f("easeOutTime", easeOutTime);
  f("easeOutEndFraction", easeOutEndFraction);
  f("movemode", movemode);
  f("loopcount", loopcount);
}

void MoveTowardsSequence::Start() {
  actualSpeed = actualMaxSpeed = easeInStartFraction * maxSpeed;
  // Braking from v to e*v at a rate of v / easeOutTime covers (0.5 - e*e/2) * v * easeOutTime;
  // this is the factor in brackets. With e = 0.2 it is 0.48, so v = 10 and 1 s need 4.8 units.
  easeOutOvershoot = 0.5f - easeOutEndFraction * easeOutEndFraction * 0.5f;
  goTransform = nullptr;
  goRigidbody = nullptr;
  if (engine::GameObject* moved = gameObjectToMove.get()) {
    goTransform = &moved->transform();
    goRigidbody = moved->GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = goRigidbody.get()) body->set_centerOfMass({0, 0, 0});
  }
  targetTransforms.clear();
  for (const auto& target : targetObjects) targetTransforms.emplace_back(target ? &target->transform() : nullptr);
  targetCount = static_cast<int>(targetTransforms.size());
  // The object is taken to start at target 0, so the first trip goes to target 1.
  accumulateTargetIndex = 1;
  currentTargetTransform = GetTargetTransform(1);
  finish = false;
  segementFinishWaittingTime = 0;
}

void MoveTowardsSequence::FixedUpdate() { DoMoveTowards(); }

void MoveTowardsSequence::set_Finish(bool value) {
  finish = value;
  if (value) {
    engine::GameObject* self = &gameObject();
    Korvane::RZUtilities::SafeExecute(OnFinishEvent, self);
  }
}

int MoveTowardsSequence::CycleLength() const {
  switch (movemode) {
    case MOVEMODE::ONCE:
    case MOVEMODE::CIRCLE:
      return targetCount;
    case MOVEMODE::PINGPONG:
      // One target gives no way back and forth: the route stands still.
      return targetCount >= 2 ? 2 * targetCount - 2 : 0;
  }
  return 0;
}

engine::Transform* MoveTowardsSequence::GetTargetTransform(int index) const {
  const int cycle = CycleLength();
  if (cycle <= 0 || index < 0) return nullptr;
  int k = index % cycle;
  // Three targets have a cycle of 4: k = 0, 1, 2, 3 gives targets 0, 1, 2, 1, so neither end is
  // visited twice in a row.
  if (movemode == MOVEMODE::PINGPONG && k >= targetCount) k = 2 * targetCount - k - 2;
  return targetTransforms[static_cast<size_t>(k)].get();
}

void MoveTowardsSequence::SegmentFinish() {
  // Must run first, as it advances the index used below. Finish listeners therefore run before the
  // next target is chosen.
  UpdateSegmentFinish();
  currentTargetTransform = GetTargetTransform(accumulateTargetIndex);
}

void MoveTowardsSequence::UpdateSegmentFinish() {
  segementFinishWaittingTime = 0;
  const int n = ++accumulateTargetIndex;
  const int cycle = CycleLength();
  if (cycle <= 0) return;
  bool done = false;
  switch (movemode) {
    case MOVEMODE::ONCE:
      done = n > targetCount - 1;
      break;
    case MOVEMODE::CIRCLE:
    case MOVEMODE::PINGPONG:
      // The route ends on a return to target 0: with a cycle of 4 and loopcount 1, arriving at
      // index 4 makes n 5, and 5 / 4 and 5 % 4 are both 1.
      done = loopcount != -1 && n / cycle == loopcount && n % cycle >= 1;
      break;
  }
  if (done) set_Finish(true);
}

bool MoveTowardsSequence::UpdateTargetPos() const {
  return !finish && goTransform && targetCount > 0 && currentTargetTransform;
}

void MoveTowardsSequence::DoMoveTowards() {
  if (!UpdateTargetPos()) return;
  const float dt = engine::Time::deltaTime();
  // The counter is 0 after Start too, so the pause also precedes the first trip.
  if (segementFinishWaitTime > 0 && segementFinishWaittingTime < segementFinishWaitTime) {
    segementFinishWaittingTime += dt;
    return;
  }
  engine::Transform& moved = *goTransform.get();
  const engine::Vector3 target = currentTargetTransform->position();
  const engine::Vector3 from = moved.position();
  const float d = engine::Vector3::Distance(target, from);

  // The braking distance follows the speed actually reached, so a short trip that stays below
  // maxSpeed brakes later.
  if (d - easeOutOvershoot * actualMaxSpeed * easeOutTime <= finishDistance) {
    if (easeOutTime == 0) {
      actualSpeed = 0;
    } else {
      actualSpeed = std::max(actualSpeed - dt * actualMaxSpeed / easeOutTime, 0.0f);
      // Without this cut to exactly 0 the object would creep on below the end fraction, and
      // arrival would come later.
      if (actualSpeed < actualMaxSpeed * easeOutEndFraction) actualSpeed = 0;
    }
  } else if (easeInTime == 0) {
    actualSpeed = actualMaxSpeed = maxSpeed;
  } else {
    actualSpeed = actualMaxSpeed = std::min(actualSpeed + dt * maxSpeed / easeInTime, maxSpeed);
  }

  const engine::Vector3 next = engine::Vector3::MoveTowards(from, target, actualSpeed * dt);
  if (engine::Rigidbody* body = goRigidbody.get())
    body->MovePosition(next);
  else
    moved.set_position(next);

  if (actualSpeed == 0) SegmentFinish();
}
