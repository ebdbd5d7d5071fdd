/*
 * Computes a launch velocity once, then integrates the flight step by step. The task ends when its
 * life time runs out, not when it reaches dest.
 */
#include "play/TaskParabolaMove.h"

#include <utility>

#include "engine/core/Transform.h"
#include "play/PhysicsUtil.h"

TaskParabolaMove::TaskParabolaMove(engine::GameObject* go, engine::Vector3 target, float offset2Start,
                                   Finished finished)
    : moveGO(go), processOnMoveFinished(std::move(finished)), dest(target) {
  if (go) position = go->transform().position();
  // This is the top's height above dest. A start at y 5, a dest at y 2 and an offset of 1 give 4,
  // which is 1 above the start.
  offsetHeight = position.y - dest.y + offset2Start;
  velocity = PhysicsUtil::GetParabolaInitVelocity(position, dest, gravity, offsetHeight, 0.0f);
}

void TaskParabolaMove::OnUpdate(float dt) {
  durationTime += dt;
  // The position advances with the velocity from the start of the step, before gravity is added to
  // it.
  position = PhysicsUtil::GetParabolaNextPosition(position, velocity, gravity, dt);
  velocity.y += gravity * dt;
  // The flight goes on whatever happens to the object; a destroyed one is simply not moved.
  if (engine::GameObject* go = moveGO.get()) go->transform().set_position(position);
  if (lifeTime <= durationTime && processOnMoveFinished) processOnMoveFinished(moveGO.get());
}
