/*
 * Builds rotations from angles, axes and directions, blends between them and reads them back as
 * Euler angles. A quaternion and its negation are the same rotation, so Angle ignores the sign of
 * the dot product and the blends flip one input to take the shorter way. Angle and SlerpUnclamped
 * read that dot product as a cosine, so they expect unit quaternions.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
        hz = zDeg * Mathf::Deg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // Turns about z first, then x, then y. EulerAngles undoes exactly this order, so the two must
  // change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // An axis without a direction gives no rotation.
  if (n.SqrMagnitude() == 0.0f) return identity();
  float h = angleDeg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Up parallel to forward: any right axis will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
  }
  r = r.Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one component, chosen so that it is not near zero. A half
  // turn about y has trace -1 and w = 0; it takes the m11 branch, where s is 4 and y becomes 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors both the cross product and 1 + d vanish, so a half turn about some
  // perpendicular axis is used.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // Cross product and 1 + dot point to the half angle: for perpendicular inputs both parts have
  // length 1, which is 45 degrees.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The min keeps rounding from pushing acos out of its domain. Angles below about 0.16 degrees
  // read as 0, which RotateTowards treats as arrived.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to 1 the sine below nears zero and the division loses precision, so a normalized
  // straight blend replaces it.
  if (d > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from having a zero divisor.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the min stops it from passing the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quaternion q = Normalize(*this);
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // With x at 90 degrees up or down, y and z turn about the same axis, so z is set to 0 and y
  // takes the whole turn.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(Mathf::PI / 2, sinX);
    ey = 2.0f * std::atan2(q.y, q.w);
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  // Brings angles into 0..360, so -30 reads 330. The last test catches a tiny negative that rounds
  // to 360 when 360 is added.
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
