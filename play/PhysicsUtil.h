#pragma once
// Ballistic arc formulas for objects flown by the task runner.

#include "engine/math/Vector3.h"

class PhysicsUtil {
 public:
  // Launch velocity from `from` to `to` under `gravity` (negative) whose peak is heightOff above
  // the target (never below the start). A flight time of 0 (peak level with both ends) gives no
  // horizontal speed rather than an infinite one.
  static engine::Vector3 GetParabolaInitVelocity(engine::Vector3 from, engine::Vector3 to, float gravity,
                                                 float heightOff, float rangeOff);
  // One step; the vertical part uses the velocity at the end of the step.
  static engine::Vector3 GetParabolaNextPosition(engine::Vector3 position, engine::Vector3 velocity,
                                                 float gravity, float time);
};
