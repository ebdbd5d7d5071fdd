#pragma once
// Table-driven trigonometry (nearest entry, no interpolation) and branchy min, max, abs, clamp.

#include <limits>

namespace Korvane {

class FastMath {
 public:
  FastMath() = delete;

  static constexpr int FORWARD_LUT_SIZE = 65536;
  static constexpr float FORWARD_LOOKUP = 10430.3779296875f;  // 65536 / 2 pi
  static constexpr int REVERSE_LUT_SIZE = 16384;
  static constexpr float REVERSE_LOOKUP = 8191.5f;  // (16384 - 1) / 2
  static constexpr float PI = 3.14159f;             // not used by the tables

  // Builds the tables now instead of at the first lookup.
  static void Poke();

  // Angles in radians; any angle wraps to one turn.
  static float Sin(float f);
  static float Cos(float f);
  static void SinCos(float f, float& sin, float& cos);
  // f in [-1, 1]; a value noticeably outside throws std::out_of_range.
  static float Asin(float f);
  static float Acos(float f);
  static void AsinAcos(float f, float& asin, float& acos);
  // One parabola per half turn: exact at multiples of pi / 2.
  static float SinPara(float f);

  static float Abs(float val) { return val >= 0.0f ? val : -val; }
  static float Min(float a, float b) { return a >= b ? b : a; }
  static float Max(float a, float b) { return a <= b ? b : a; }
  // The lowest int has no positive counterpart: it answers the highest.
  static int Abs(int val) {
    if (val >= 0) return val;
    return val == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -val;
  }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return b < a ? a : b; }
  static float Clamp(float a, float lower, float higher) {
    if (a < lower) return lower;
    if (a > higher) return higher;
    return a;
  }
};

}  // namespace Korvane
