/*
 * Pins the table entry, wrapping, saturation and rounding behind the fast trigonometric lookups,
 * then checks the vector and quaternion helpers that write through references. The lookup tests
 * rebuild the expected entry with the standard library and mostly compare with exact equality, so
 * an index that is off by one fails even where the value is almost right. The vector and
 * quaternion tests compare against hand-worked numbers, the engine's own types or a second helper
 * of the same kit. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/kit/FastMath.h"
#include "core/kit/QuaternionFast.h"
#include "core/kit/Vector3Fast.h"

using engine::Quaternion;
using engine::Vector3;
using Korvane::FastMath;
using Korvane::QuaternionFast;
using Korvane::Vector3Fast;

namespace {

constexpr float kPi = 3.14159265358979f;
// One full turn split into 65536 entries, so entry 16384 is a quarter turn. The step is narrowed
// to float once, before the multiplication by the index; another rounding order could break the
// exact comparisons.
const float kForwardStep = static_cast<float>(2.0 * 3.14159265358979323846 / 65536.0);
// Dividing by 16383 makes both ends real entries: j = 0 gives -1 and j = 16383 gives 1.
const float kReverseStep = static_cast<float>(2.0 / 16383.0);

// The value the tables hold at an entry, built the same way.
float SinEntry(int i) { return std::sin(static_cast<float>(i) * kForwardStep); }
float CosEntry(int i) { return std::cos(static_cast<float>(i) * kForwardStep); }
float AsinEntry(int j) { return std::asin(static_cast<float>(j) * kReverseStep - 1.0f); }
float AcosEntry(int j) { return std::acos(static_cast<float>(j) * kReverseStep - 1.0f); }

// An angle whose table position f x FORWARD_LOOKUP is v.
float AtPosition(float v) { return v / FastMath::FORWARD_LOOKUP; }

}  // namespace

// The position gets 0.5 added and is then truncated, so pi/2 becomes about 16384.5 and reads entry
// 16384. CosEntry(16384) is a tiny nonzero number, which is why it is not compared with 0.
TEST(FastMath, ForwardLookupsReadTheNearestEntry) {
  EXPECT_EQ(FastMath::Sin(0.0f), 0.0f);
  EXPECT_EQ(FastMath::Cos(0.0f), 1.0f);
  EXPECT_EQ(FastMath::Sin(kPi / 2), SinEntry(16384));
  EXPECT_EQ(FastMath::Cos(kPi / 2), CosEntry(16384));
  EXPECT_EQ(FastMath::Cos(2 * kPi), CosEntry(0));
  // u = 0.5 - 16384 truncates toward zero: one entry past the -1.0 of 49152.
  EXPECT_EQ(FastMath::Cos(-kPi / 2), CosEntry(49153));
  // Shows that the check above can tell the two neighbours apart; equal entries would hide a wrong
  // index.
  EXPECT_NE(CosEntry(49153), CosEntry(49152));
  EXPECT_NEAR(FastMath::Sin(1.0f), std::sin(1.0f), 1e-4f);

  float s = 0, c = 0;
  FastMath::SinCos(kPi / 2, s, c);
  EXPECT_EQ(s, SinEntry(16384));
  EXPECT_EQ(c, CosEntry(16384));
}

TEST(FastMath, NegativePositionsTruncateTowardZero) {
  for (float v : {-1.49f, -1.2f, -0.6f, 0.0f, 0.49f}) EXPECT_EQ(FastMath::Cos(AtPosition(v)), CosEntry(0)) << v;
  for (float v : {-2.49f, -1.6f, -1.5f}) EXPECT_EQ(FastMath::Cos(AtPosition(v)), CosEntry(65535)) << v;
}

// 1e30 saturates to 0x7FFFFFFF, whose low 16 bits are 0xFFFF, and -1e30 to 0x80000000, whose low
// 16 bits are 0. NaN has to yield the sine of entry 0.
TEST(FastMath, OutOfRangeAnglesSaturateInsteadOfOverflowing) {
  // Saturated to the 32-bit limits, then wrapped: no undefined conversion.
  EXPECT_EQ(FastMath::Cos(1e30f), CosEntry(0xFFFF));
  EXPECT_EQ(FastMath::Cos(-1e30f), CosEntry(0));
  EXPECT_EQ(FastMath::Sin(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(FastMath, ReverseLookupsAndTheirRange) {
  EXPECT_EQ(FastMath::Asin(-1.0f), AsinEntry(0));
  EXPECT_NEAR(FastMath::Asin(-1.0f), -kPi / 2, 1e-6f);
  EXPECT_EQ(FastMath::Asin(1.0f), AsinEntry(16383));
  EXPECT_NEAR(FastMath::Asin(1.0f), kPi / 2, 1e-6f);
  // No entry sits exactly at 0: (0 + 1) x 8191.5 + 0.5 = 8192, the entry just above the middle.
  EXPECT_EQ(FastMath::Acos(0.0f), AcosEntry(8192));
  float as = 0, ac = 0;
  FastMath::AsinAcos(0.5f, as, ac);
  EXPECT_NEAR(as, std::asin(0.5f), 2e-4f);
  EXPECT_NEAR(ac, std::acos(0.5f), 2e-4f);
  // Index 16391 lies past the last entry, 16383. Unlike angles, these arguments do not wrap round
  // to a valid entry.
  EXPECT_THROW(FastMath::Asin(1.001f), std::out_of_range);
  EXPECT_THROW(FastMath::Acos(-1.5f), std::out_of_range);  // wraps to the top of 16 bits
  EXPECT_THROW(FastMath::AsinAcos(3.0f, as, ac), std::out_of_range);
}

// With t = angle / pi the first half turn follows 4t(1 - t), and the second half mirrors it below
// zero. At t = 1/4 that is 0.75, where the true sine is about 0.707.
TEST(FastMath, ParabolicSineIsExactAtQuarterTurns) {
  EXPECT_NEAR(FastMath::SinPara(kPi / 2), 1.0f, 1e-6f);
  EXPECT_NEAR(FastMath::SinPara(kPi), 0.0f, 1e-6f);
  EXPECT_NEAR(FastMath::SinPara(3 * kPi / 2), -1.0f, 1e-6f);
  EXPECT_NEAR(FastMath::SinPara(-kPi / 2), -1.0f, 1e-6f);
  EXPECT_NEAR(FastMath::SinPara(kPi / 4), 0.75f, 1e-6f);  // the parabola, not the sine
}

TEST(FastMath, MinMaxAbsClamp) {
  EXPECT_EQ(FastMath::Clamp(5, 0, 1), 1);
  EXPECT_EQ(FastMath::Clamp(-1, 0, 1), 0);
  EXPECT_EQ(FastMath::Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(FastMath::Abs(-2.5f), 2.5f);
  EXPECT_EQ(FastMath::Abs(-3), 3);
  // The negated minimum does not fit in an int, so the result saturates at the largest int.
  EXPECT_EQ(FastMath::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
  EXPECT_EQ(FastMath::Min(2.0f, 1.0f), 1.0f);
  EXPECT_EQ(FastMath::Max(2.0f, 1.0f), 2.0f);
  EXPECT_EQ(FastMath::Min(2, 1), 1);
  EXPECT_EQ(FastMath::Max(2, 1), 2);
}

TEST(Vector3Fast, ArithmeticThroughReferences) {
  const Vector3 a{1, 2, 3};
  Vector3 c;
  Vector3Fast::Add(a, 1.0f, c);
  EXPECT_EQ(c, Vector3(2, 3, 4));
  Vector3Fast::Subtract(a, 1, 1, 1, c);
  EXPECT_EQ(c, Vector3(0, 1, 2));
  EXPECT_EQ(Vector3Fast::Dot(a, 2.0f), 12.0f);
  EXPECT_EQ(Vector3Fast::Dot(a, a), 14.0f);
  EXPECT_EQ(Vector3Fast::DistSqr(Vector3Fast::zero, a), 14.0f);
  EXPECT_EQ(Vector3Fast::Lerp(a, Vector3(3, 2, 1), 2.0f), Vector3(5, 2, -1));  // unclamped

  Vector3 x = Vector3Fast::right;
  // The new z depends on the old x, so the components must be computed before x is overwritten;
  // storing x first would leave z at 0 instead of 1.
  Vector3Fast::Cross(x, Vector3Fast::up, x);  // the result may alias an argument
  EXPECT_EQ(x, Vector3Fast::forward);

  Vector3 r;
  Vector3Fast::Reciprocal(Vector3(2, 0, -4), r);
  EXPECT_EQ(r.x, 0.5f);
  EXPECT_TRUE(std::isinf(r.y));
}

TEST(Vector3Fast, ZeroVectorNormalizesToItself) {
  Vector3 z = Vector3Fast::zero;
  Vector3Fast::Normalize(z);
  EXPECT_EQ(z, Vector3(0, 0, 0));
  EXPECT_EQ(Vector3Fast::Norm(z), 0.0f);
  EXPECT_EQ(Vector3Fast::Dist(z, z), 0.0f);
  Vector3 v{3, 0, 4};
  Vector3Fast::Normalize(v);
  EXPECT_NEAR(v.x, 0.6f, 1e-6f);
  EXPECT_NEAR(v.z, 0.8f, 1e-6f);
}

// Without a tolerance argument the limit scales with the values: near 1 a gap of 5e-7 passes and
// 1e-5 fails. An explicit tolerance is strict, so a gap equal to it fails.
TEST(Vector3Fast, ApproximatelyTheSameUsesTheSmallestPositiveFloat) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  EXPECT_TRUE(Vector3Fast::ApproximatelyTheSame(Vector3(1, 2, 3), Vector3(1.0000005f, 2, 3)));
  EXPECT_FALSE(Vector3Fast::ApproximatelyTheSame(Vector3(1, 2, 3), Vector3(1.00001f, 2, 3)));
  // Near zero the floor is 8 x denorm_min, far below the machine epsilon.
  EXPECT_TRUE(Vector3Fast::ApproximatelyTheSame(Vector3(0, 0, 0), Vector3(4 * tiny, 0, 0)));
  EXPECT_FALSE(Vector3Fast::ApproximatelyTheSame(Vector3(0, 0, 0), Vector3(1e-30f, 0, 0)));
  EXPECT_TRUE(Vector3Fast::ApproximatelyTheSame(Vector3(0, 0, 0), Vector3(0.09f, 0, 0), 0.1f));
  EXPECT_FALSE(Vector3Fast::ApproximatelyTheSame(Vector3(0, 0, 0), Vector3(0.1f, 0, 0), 0.1f));
}

TEST(QuaternionFast, AxisRotationsMultiplyFromTheLeft) {
  const float theta = 0.7f;
  Quaternion q = QuaternionFast::identity;
  QuaternionFast::RotateInX(q, theta);
  EXPECT_EQ(q, QuaternionFast::RotationInX(theta));

  // Turns about X and Y do not commute, so this base separates left from right multiplication;
  // starting from the identity both orders would agree.
  Quaternion base = QuaternionFast::RotationInY(1.1f);
  Quaternion turned = base;
  QuaternionFast::RotateInX(turned, theta);
  Quaternion left, right;
  QuaternionFast::Rotate(QuaternionFast::RotationInX(theta), base, left);
  QuaternionFast::Rotate(base, QuaternionFast::RotationInX(theta), right);
  EXPECT_TRUE(QuaternionFast::ApproximatelyTheSame(turned, left));
  EXPECT_FALSE(QuaternionFast::ApproximatelyTheSame(turned, right, 1e-3f));
}

TEST(QuaternionFast, RotatesVectorsLikeTheEngine) {
  Quaternion q = Quaternion::Euler(30, 45, 60);
  Vector3 v{1, 2, 3};
  // Must be taken first, since RotateReplaceRhs overwrites v with the result.
  Vector3 expected = q * v;
  QuaternionFast::RotateReplaceRhs(q, v);
  EXPECT_TRUE(Vector3Fast::ApproximatelyTheSame(v, expected, 1e-5f));

  Quaternion inv;
  QuaternionFast::Inverse(q, inv);
  Quaternion back;
  QuaternionFast::Rotate(q, inv, back);
  EXPECT_TRUE(QuaternionFast::ApproximatelyTheSame(back, QuaternionFast::identity, 1e-6f));
}

TEST(QuaternionFast, SlerpFallsBackToLerpNearEqualAndNeverFlips) {
  // Dot 0.995: plain Lerp.
  Quaternion q0{0, 0, 0, 1};
  Quaternion q1{std::sqrt(1 - 0.995f * 0.995f), 0, 0, 0.995f};
  Quaternion slerp, lerp;
  QuaternionFast::Slerp(q0, q1, 0.3f, slerp);
  QuaternionFast::Lerp(q0, q1, 0.3f, lerp);
  EXPECT_EQ(slerp, lerp);

  // Dot -0.5: the long way, towards q1 itself.
  Quaternion q2{std::sqrt(0.75f), 0, 0, -0.5f};
  // The short way would end at -q2, the same rotation with opposite components, so comparing
  // components exposes a flip.
  QuaternionFast::Slerp(q0, q2, 1.0f, slerp);
  EXPECT_TRUE(QuaternionFast::ApproximatelyTheSame(slerp, q2, 1e-5f));
  QuaternionFast::Slerp(q0, q2, 0.5f, slerp);
  EXPECT_GT(slerp.w, 0.0f);
  EXPECT_NEAR(QuaternionFast::Dot(slerp, slerp), 1.0f, 1e-5f);

  // Lerp with a negative dot heads for -q1.
  QuaternionFast::Lerp(q0, q2, 1.0f, lerp);
  EXPECT_TRUE(QuaternionFast::ApproximatelyTheSame(lerp, Quaternion{-q2.x, -q2.y, -q2.z, -q2.w}, 1e-6f));
}

// The angle is 2 * acos(|dot|), so dots of 0.5 and -0.5 both give 120 degrees. A dot rounded just
// above 1 is outside the domain of acos and has to give 0, as does NaN. The one-argument forms
// match the angle to the identity, where the dot is simply w.
TEST(QuaternionFast, AngleBetweenRotations) {
  Quaternion q0{0, 0, 0, 1};
  Quaternion half{std::sqrt(0.75f), 0, 0, 0.5f};
  Quaternion negHalf{std::sqrt(0.75f), 0, 0, -0.5f};
  EXPECT_NEAR(QuaternionFast::Angle(q0, negHalf), 2 * std::acos(0.5f), 1e-6f);
  EXPECT_EQ(QuaternionFast::Angle(q0, negHalf), QuaternionFast::Angle(q0, half));
  EXPECT_NEAR(QuaternionFast::AngleApprox(q0, half), 2 * std::acos(0.5f), 1e-3f);
  EXPECT_EQ(QuaternionFast::Angle(q0, Quaternion{0, 0, 0, 1.0000001f}), 0.0f);
  EXPECT_EQ(QuaternionFast::Angle(q0, Quaternion{0, 0, 0, std::numeric_limits<float>::quiet_NaN()}), 0.0f);
  EXPECT_NEAR(QuaternionFast::Angle(half), 2 * std::acos(0.5f), 1e-6f);
  EXPECT_NEAR(QuaternionFast::AngleApprox(half), 2 * std::acos(0.5f), 1e-3f);
}
