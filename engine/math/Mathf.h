/*
 * Provides stateless helpers that build on each other: the angle functions wrap through Repeat,
 * the clamped blends go through Clamp01, and the float-to-int roundings end in SaturatingInt.
 */
#pragma once
// Scalar helpers with the game engine's conventions (degrees, clamped lerps).

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, not the gap above 1, so it is no general tolerance.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
  static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
  static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they answer 0.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  static float Repeat(float t, float length) {
    // The floor makes negative input wrap upward: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  static float DeltaAngle(float current, float target) {
    // Takes the shorter way round: from 350 to 10 the difference -340 wraps to 20. A half turn
    // stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Flat at both ends: 0.25 becomes 0.15625, while 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Range-checked float-to-int conversions: NaN reads 0, out-of-range saturates.
  static int RoundToInt(float v) { return SaturatingInt(std::nearbyint(v)); }
  static int FloorToInt(float v) { return SaturatingInt(std::floor(v)); }
  static int CeilToInt(float v) { return SaturatingInt(std::ceil(v)); }
  // Takes a double because 2147483647 has no exact float form.
  static int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }
};

}  // namespace engine
