/*
 * Computes a to-and-fro phase from time and blends a pivot between two poses by it.
 */
#include "destruction/LimbSwing.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

float SwingPhase(float t, float k) {
  float m = std::fmod(k * t, 2.0f);
  // fmod keeps the sign of its dividend: k = 1, t = -0.5 gives -0.5, moved to 1.5, phase 0.5.
  if (m < 0) m += 2.0f;
  return 1.0f - std::fabs(m - 1.0f);
}

void SwingPivot(engine::Transform& pivot, const engine::Transform& begin, const engine::Transform& end, float p) {
  pivot.SetPositionAndRotation(engine::Vector3::Lerp(begin.position(), end.position(), p),
                               engine::Quaternion::Slerp(begin.rotation(), end.rotation(), p));
}
