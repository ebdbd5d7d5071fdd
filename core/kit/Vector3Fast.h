/*
 * Adds, scales, multiplies, interpolates, measures and compares vectors one component at a time.
 * Most operations write to an output reference, while the measures return a float. Norm, Dist and
 * Normalize build on the squared forms, which callers can use directly to compare lengths without
 * a square root. Apart from the constants, nothing is stored.
 */
#pragma once
// Allocation-free vector arithmetic that writes results into caller-owned vectors.
// Results are computed before they are written, so a result may alias an argument.

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Korvane {

class Vector3Fast {
  using V = engine::Vector3;

 public:
  Vector3Fast() = delete;

  // Copies of the engine's constants, which callers can pass by reference.
  static inline const V zero = V::zero();
  static inline const V one = V::one();
  static inline const V left = V::left();
  static inline const V right = V::right();
  static inline const V down = V::down();
  static inline const V up = V::up();
  static inline const V back = V::back();
  static inline const V forward = V::forward();

  static void Add(const V& a, const V& b, V& c) { c = {a.x + b.x, a.y + b.y, a.z + b.z}; }
  static void Add(const V& a, float bx, float by, float bz, V& c) { c = {a.x + bx, a.y + by, a.z + bz}; }
  // Adds the same number to each component, not a length along the vector.
  static void Add(const V& a, float b, V& c) { c = {a.x + b, a.y + b, a.z + b}; }
  static void Subtract(const V& a, const V& b, V& c) { c = {a.x - b.x, a.y - b.y, a.z - b.z}; }
  static void Subtract(const V& a, float bx, float by, float bz, V& c) { c = {a.x - bx, a.y - by, a.z - bz}; }
  static void Subtract(const V& a, float b, V& c) { c = {a.x - b, a.y - b, a.z - b}; }
  static void Multiply(const V& a, float b, V& c) { c = {a.x * b, a.y * b, a.z * b}; }
  // No guard for zero components: they give infinities.
  static void Reciprocal(const V& a, V& b) { b = {1.0f / a.x, 1.0f / a.y, 1.0f / a.z}; }

  static float Dot(const V& a, const V& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float Dot(const V& a, float bx, float by, float bz) { return a.x * bx + a.y * by + a.z * bz; }
  // Equals the dot product with (b, b, b): (1, 2, 3) with 2 gives 12.
  static float Dot(const V& a, float b) { return (a.x + a.y + a.z) * b; }

  static void Cross(const V& a, const V& b, V& c) {
    // Each component reads two components of both inputs, so writing c one field at a time would
    // corrupt the later ones when c is also a or b. The x axis crossed with the y axis gives (0,
    // 0, 1).
    c = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static void MultiplyElements(const V& a, const V& b, V& c) { c = {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static void SetZero(V& a) { a = {0.0f, 0.0f, 0.0f}; }

  // t is not clamped.
  static void Lerp(const V& a, const V& b, float t, V& result) {
    // From 0 to 10, t = 1.5 gives 15. At t = 1 rounding may leave the result slightly off b.
    result = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static V Lerp(const V& a, const V& b, float t) {
    V result;
    Lerp(a, b, t, result);
    return result;
  }

  static float NormSqr(const V& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
  static float Norm(const V& v) {
    float sq = NormSqr(v);
    return sq == 0.0f ? 0.0f : std::sqrt(sq);
  }
  // For (1, 2, 3) and (4, 6, 3) this is 9 + 16 = 25, and Dist gives 5.
  static float DistSqr(const V& a, const V& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
  }
  static float Dist(const V& a, const V& b) {
    float sq = DistSqr(a, b);
    return sq == 0.0f ? 0.0f : std::sqrt(sq);
  }
  static void Normalize(V& v) {
    float sq = NormSqr(v);
    // A zero vector stays as it is, which avoids dividing by zero. So does one so small that its
    // squares underflow to 0.
    if (sq == 0.0f) return;
    // One division, then three multiplications: (3, 0, 4) has sq = 25 and inv = 0.2, giving about
    // (0.6, 0, 0.8).
    float inv = 1.0f / std::sqrt(sq);
    v = {v.x * inv, v.y * inv, v.z * inv};
  }

  // Each component within a relative 1e-6 (or 8 x the smallest positive float).
  static bool ApproximatelyTheSame(const V& a, const V& b) {
    return engine::Mathf::Approximately(a.x, b.x) && engine::Mathf::Approximately(a.y, b.y) &&
           engine::Mathf::Approximately(a.z, b.z);
  }
  static bool ApproximatelyTheSame(const V& a, const V& b, float threshold) {
    // The threshold applies to each axis, not to the distance: with 1, (0, 0, 0) matches (0.9,
    // 0.9, 0.9) although they are about 1.56 apart. The comparison is strict, so a threshold of 0
    // matches nothing, not even equal vectors.
    return std::fabs(a.x - b.x) < threshold && std::fabs(a.y - b.y) < threshold &&
           std::fabs(a.z - b.z) < threshold;
  }
};

}  // namespace Korvane
