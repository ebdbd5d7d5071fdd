/*
 * Computes launch velocities by splitting a flight into a rise to the peak and a fall to the
 * target, and steps positions along such an arc.
 */
#include "play/PhysicsUtil.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

Vector3 PhysicsUtil::GetParabolaInitVelocity(Vector3 from, Vector3 to, float gravity, float heightOff,
                                             float rangeOff) {
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  const float dirX = d > 0.00001f ? dx / d : 0.0f;
  const float dirZ = d > 0.00001f ? dz / d : 0.0f;
  const float peak = std::max(to.y + heightOff, from.y);
  float up = 0.0f;
  float down = 0.0f;
  if (gravity != 0.0f) {
    // With gravity -10, both ends level and heightOff 5, up and down are 1 s each and vy is 10; a
    // distance of 20 with no rangeOff then gives a horizontal speed of 10.
    up = std::sqrt(std::max(-2.0f * (peak - from.y) / gravity, 0.0f));
    down = std::sqrt(std::max(-2.0f * (peak - to.y) / gravity, 0.0f));
  }
  const float flight = up + down;
  const float vy = std::sqrt(std::max(-2.0f * gravity * (peak - from.y), 0.0f));
  const float h = flight > 0.0f ? (d + rangeOff) / flight : 0.0f;
  return {h * dirX, vy, h * dirZ};
}

Vector3 PhysicsUtil::GetParabolaNextPosition(Vector3 p, Vector3 v, float g, float t) {
  return {p.x + v.x * t, p.y + (v.y + g * t) * t, p.z + v.z * t};
}
