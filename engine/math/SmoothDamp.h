#pragma once
// Critically damped following of a moving target (a spring that never overshoots), for values
// and for angles in degrees (the shortest way round).

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct SmoothDamp {
  // Moves `current` towards `target`, taking about `smoothTime` seconds; `velocity` is the
  // caller's state between calls. `maxSpeed` caps the speed (infinite: no cap).
  static float Value(float current, float target, float& velocity, float smoothTime, float deltaTime,
                     float maxSpeed = Mathf::Infinity) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((original - current > 0.0f) == (output > original)) {
      output = original;
      velocity = deltaTime > 0.0f ? (output - original) / deltaTime : 0.0f;
    }
    return output;
  }

  // The same over the shortest angular difference, taken into -180..180 degrees.
  static float Angle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                     float maxSpeed = Mathf::Infinity) {
    target = current + Mathf::DeltaAngle(current, target);
    return Value(current, target, velocity, smoothTime, deltaTime, maxSpeed);
  }
};

}  // namespace engine
