#pragma once
// Allocation-free quaternion products, axis rotations, interpolation and angles (radians),
// writing results into caller-owned records; a result may alias an argument.

#include <cmath>

#include "core/kit/FastMath.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Korvane {

class QuaternionFast {
  using Q = engine::Quaternion;
  using V = engine::Vector3;

 public:
  QuaternionFast() = delete;

  static inline const Q identity = Q::identity();

  // result = q0 q1
  static void Rotate(const Q& q0, const Q& q1, Q& result) {
    result = {q0.x * q1.w + q0.w * q1.x + q0.y * q1.z - q0.z * q1.y,
              q0.w * q1.y + q0.y * q1.w + q0.z * q1.x - q0.x * q1.z,
              q0.w * q1.z + q0.z * q1.w + q0.x * q1.y - q0.y * q1.x,
              q0.w * q1.w - q0.x * q1.x - q0.y * q1.y - q0.z * q1.z};
  }
  // v rotated by q (exact for unit q): t = 2 (q.xyz x v); v + w t + q.xyz x t.
  static void Rotate(const Q& q, const V& v, V& result) {
    V axis{q.x, q.y, q.z};
    V t = V::Cross(axis, v) * 2.0f;
    result = v + t * q.w + V::Cross(axis, t);
  }
  static void RotateReplaceLhs(Q& q0, const Q& q1) { Rotate(q0, q1, q0); }
  static void RotateReplaceRhs(const Q& q0, Q& q1) { Rotate(q0, q1, q1); }
  static void RotateReplaceRhs(const Q& q, V& v) { Rotate(q, v, v); }

  static Q RotationInX(float theta) { return {std::sin(theta * 0.5f), 0.0f, 0.0f, std::cos(theta * 0.5f)}; }
  static Q RotationInY(float theta) { return {0.0f, std::sin(theta * 0.5f), 0.0f, std::cos(theta * 0.5f)}; }
  static Q RotationInZ(float theta) { return {0.0f, 0.0f, std::sin(theta * 0.5f), std::cos(theta * 0.5f)}; }
  // The axis rotation is multiplied from the left.
  static void RotateInX(Q& q, float theta) { RotateReplaceRhs(RotationInX(theta), q); }
  static void RotateInY(Q& q, float theta) { RotateReplaceRhs(RotationInY(theta), q); }
  static void RotateInZ(Q& q, float theta) { RotateReplaceRhs(RotationInZ(theta), q); }

  // The conjugate: the exact inverse of a unit quaternion only.
  static void Inverse(const Q& q, Q& result) { result = {-q.x, -q.y, -q.z, q.w}; }
  static void InverseReplace(Q& q) { Inverse(q, q); }

  // Towards -q1 when the dot is negative; not normalised.
  static void Lerp(const Q& q0, const Q& q1, float t, Q& result) {
    if (Dot(q0, q1) < 0.0f) {
      result = {q0.x - (q0.x + q1.x) * t, q0.y - (q0.y + q1.y) * t, q0.z - (q0.z + q1.z) * t,
                q0.w - (q0.w + q1.w) * t};
    } else {
      result = {q0.x + (q1.x - q0.x) * t, q0.y + (q1.y - q0.y) * t, q0.z + (q1.z - q0.z) * t,
                q0.w + (q1.w - q0.w) * t};
    }
  }
  static void LerpReplaceLhs(Q& q0, const Q& q1, float t) { Lerp(q0, q1, t, q0); }
  static void LerpReplaceRhs(const Q& q0, Q& q1, float t) { Lerp(q0, q1, t, q1); }

  // No sign flip (a negative dot takes the longer way) and no normalisation; near-equal
  // rotations fall back to Lerp.
  static void Slerp(const Q& q0, const Q& q1, float t, Q& result) {
    float d = Dot(q0, q1);
    if (d >= 0.99f) {
      Lerp(q0, q1, t, result);
      return;
    }
    float a = std::acos(d);
    float s1 = std::sin(a * t), s0 = std::sin(a * (1.0f - t)), s = std::sin(a);
    result = {(q1.x * s1 + q0.x * s0) / s, (q1.y * s1 + q0.y * s0) / s, (q1.z * s1 + q0.z * s0) / s,
              (q1.w * s1 + q0.w * s0) / s};
  }

  // No guard for the zero quaternion.
  static void Normalize(Q& q) {
    float inv = 1.0f / std::sqrt(Dot(q, q));
    q = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
  }
  static float Dot(const Q& q0, const Q& q1) { return q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w; }

  static float Angle(const Q& q) { return 2.0f * std::acos(q.w); }
  static float AngleApprox(const Q& q) { return 2.0f * FastMath::Acos(q.w); }
  static float Angle(const Q& q0, const Q& q1) {
    float d = Dot(q0, q1);
    if (!(d >= -1.0f && d <= 1.0f)) return 0.0f;  // also NaN
    return 2.0f * std::acos(std::fabs(d));
  }
  static float AngleApprox(const Q& q0, const Q& q1) {
    float d = Dot(q0, q1);
    if (!(d >= -1.0f && d <= 1.0f)) return 0.0f;
    return 2.0f * FastMath::Acos(std::fabs(d));
  }

  static bool ApproximatelyTheSame(const Q& q0, const Q& q1) {
    using engine::Mathf;
    return Mathf::Approximately(q0.x, q1.x) && Mathf::Approximately(q0.y, q1.y) &&
           Mathf::Approximately(q0.z, q1.z) && Mathf::Approximately(q0.w, q1.w);
  }
  static bool ApproximatelyTheSame(const Q& q0, const Q& q1, float threshold) {
    return std::fabs(q0.x - q1.x) < threshold && std::fabs(q0.y - q1.y) < threshold &&
           std::fabs(q0.z - q1.z) < threshold && std::fabs(q0.w - q1.w) < threshold;
  }
};

}  // namespace Korvane
