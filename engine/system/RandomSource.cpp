#include "engine/system/RandomSource.h"

#include <utility>

#include "engine/system/SystemSources.h"

namespace engine {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomSource::Seed(std::uint32_t seed) {
  // splitmix32 spreads the seed so that nearby seeds give unrelated sequences.
  std::uint32_t z = seed;
  for (std::uint32_t& s : s_) {
    z += 0x9E3779B9u;
    std::uint32_t x = z;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    s = x ^ (x >> 16);
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t RandomSource::NextUInt() {
  std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float RandomSource::Value() {
  // 24 bits: every value is exact in a float, and the top one is exactly 1.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Multiply-shift maps 32 random bits onto the span without a modulo's bias towards 0.
  std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float RandomSource::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return min + (max - min) * Value();
}

RandomSource& Random::shared() {
  static RandomSource fallback;
  SystemSources* s = SystemSources::Find();
  return s ? s->random : fallback;
}

void Random::InitState(int seed) { shared().Seed(static_cast<std::uint32_t>(seed)); }
float Random::value() { return shared().Value(); }
int Random::Range(int min, int maxExclusive) { return shared().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return shared().Range(min, max); }

}  // namespace engine
