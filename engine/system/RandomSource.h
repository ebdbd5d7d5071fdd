#pragma once
// A seedable pseudo-random generator (xoshiro128**), the same sequence on every machine.

#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 0x2545F491u) { Seed(seed); }

  void Seed(std::uint32_t seed);
  std::uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform in [min, max], both ends included (either order).
  float Range(float min, float max);

 private:
  std::uint32_t s_[4];
};

// The current runtime's shared generator, which the game reseeds (a level's track order, the
// leaderboard's draws). Without a runtime a process-wide fallback serves.
class Random {
 public:
  static void InitState(int seed);
  static float value();
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static RandomSource& shared();
};

}  // namespace engine
