#pragma once
// Easing curves over t in 0..1 (0 at the start, 1 at the end).

namespace engine {

struct Easing {
  // Overshoots a little past 1 before settling, as a popping panel does.
  static float OutBack(float t, float overshoot = 1.70158f) {
    const float u = t - 1.0f;
    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
  }
};

}  // namespace engine
