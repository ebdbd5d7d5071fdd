#pragma once
// The engine's shared random generator, one per runtime: seeded on demand, so a run can be
// repeated; otherwise seeded from the machine at first use.

#include <cstdint>

namespace engine {

class Random {
 public:
  // Restarts the sequence from a seed.
  static void InitState(int seed);
  // The last seed given to InitState; 0 until one is.
  static int seed();
  // Uniform in [min, max) for ints (min when max <= min), in [min, max] for floats.
  static int Range(int min, int max);
  static float Range(float min, float max);
  // Uniform in [0, 1].
  static float value();
};

}  // namespace engine
