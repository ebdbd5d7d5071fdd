/*
 * Answers sine, cosine and their inverses from float tables, turning the argument into an index
 * without interpolating. Forward lookups wrap by the index's low 16 bits, while reverse ones throw
 * when the index falls past their table. Both share one table set, built on first use; SinPara
 * computes its value directly.
 */
#include "core/kit/FastMath.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"

namespace Korvane {
namespace {

struct Tables {
  Tables()
      : sinLUT(FastMath::FORWARD_LUT_SIZE),
        cosLUT(FastMath::FORWARD_LUT_SIZE),
        asinLUT(FastMath::REVERSE_LUT_SIZE),
        acosLUT(FastMath::REVERSE_LUT_SIZE) {
    // Single precision throughout, entry 0 at angle 0 (and at -1 for the reverse tables).
    const float forwardStep = static_cast<float>(2.0 * 3.14159265358979323846 / FastMath::FORWARD_LUT_SIZE);
    for (int i = 0; i < FastMath::FORWARD_LUT_SIZE; ++i) {
      float angle = static_cast<float>(i) * forwardStep;
      sinLUT[static_cast<std::size_t>(i)] = std::sin(angle);
      cosLUT[static_cast<std::size_t>(i)] = std::cos(angle);
    }
    // Divides by the size less one so that -1 and 1 both get an entry; a full turn needs none,
    // being entry 0 again.
    const float reverseStep = static_cast<float>(2.0 / (FastMath::REVERSE_LUT_SIZE - 1));
    for (int j = 0; j < FastMath::REVERSE_LUT_SIZE; ++j) {
      float x = static_cast<float>(j) * reverseStep - 1.0f;
      asinLUT[static_cast<std::size_t>(j)] = std::asin(x);
      acosLUT[static_cast<std::size_t>(j)] = std::acos(x);
    }
  }
  std::vector<float> sinLUT, cosLUT, asinLUT, acosLUT;
};

const Tables& Lut() {
  static const Tables tables;
  return tables;
}

// Truncated toward zero (saturating, NaN reads 0), then its low 16 bits: -1 becomes 65535.
std::size_t Low16(float u) {
  auto n = static_cast<std::uint32_t>(engine::Mathf::SaturatingInt(u));
  // The mask wraps a turn only because the forward tables hold exactly 65536 entries.
  return static_cast<std::size_t>(n & 0xFFFFu);
}

std::size_t ForwardIndex(float f) { return Low16(f * FastMath::FORWARD_LOOKUP + 0.5f); }

std::size_t ReverseIndex(float f, const char* operation) {
  // An f of 1 gives 16383.5, the last entry; -1.001 gives -7, which Low16 turns into 65529 and the
  // check refuses.
  std::size_t index = Low16((f + 1.0f) * FastMath::REVERSE_LOOKUP + 0.5f);
  if (index >= static_cast<std::size_t>(FastMath::REVERSE_LUT_SIZE))
    throw std::out_of_range(std::string("FastMath.") + operation + ": " + std::to_string(f) +
                            " is outside [-1, 1]");
  return index;
}

}  // namespace

void FastMath::Poke() { Lut(); }

float FastMath::Sin(float f) { return Lut().sinLUT[ForwardIndex(f)]; }
float FastMath::Cos(float f) { return Lut().cosLUT[ForwardIndex(f)]; }

void FastMath::SinCos(float f, float& sin, float& cos) {
  std::size_t index = ForwardIndex(f);
  sin = Lut().sinLUT[index];
  cos = Lut().cosLUT[index];
}

float FastMath::Asin(float f) { return Lut().asinLUT[ReverseIndex(f, "Asin")]; }
float FastMath::Acos(float f) { return Lut().acosLUT[ReverseIndex(f, "Acos")]; }

void FastMath::AsinAcos(float f, float& asin, float& acos) {
  std::size_t index = ReverseIndex(f, "AsinAcos");
  asin = Lut().asinLUT[index];
  acos = Lut().acosLUT[index];
}

float FastMath::SinPara(float f) {
  float t = f * 0.31830987f;  // half turns
  // For f of 0 or more, k is the nearest half turn: 5 pi / 6 gives t 0.833, k 1, x -0.167 and y
  // -0.556, which the odd k flips to 0.556.
  int k = engine::Mathf::SaturatingInt(t + 0.5f);
  float x = t - static_cast<float>(k);
  float y = x * (4.0f - 4.0f * Abs(x));
  return (k & 1) == 0 ? y : -y;
}

}  // namespace Korvane
