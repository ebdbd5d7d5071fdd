/*
 * Draws from a generator kept as a service of the current runtime, or from a process-wide fallback
 * when there is none.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace engine {
namespace {

struct RandomState : RuntimeService {
  std::mt19937 generator{std::random_device{}()};
  int seed = 0;
};

RandomState& State() {
  static RandomState fallback;  // for calls made with no runtime
  Runtime* runtime = Runtime::CurrentOrNull();
  return runtime ? runtime->Service<RandomState>() : fallback;
}

}  // namespace

void Random::InitState(int seed) {
  RandomState& s = State();
  s.seed = seed;
  s.generator.seed(static_cast<std::uint32_t>(seed));
}

int Random::seed() { return State().seed; }

int Random::Range(int min, int max) {
  // An empty range returns before drawing, so the sequence does not advance.
  if (max <= min) return min;
  // In 64 bits: max - 1 - min may not fit in an int.
  std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
  // Both ends are inclusive here, so Range(0, 3) gives 0, 1 or 2.
  return static_cast<int>(pick(State().generator));
}

float Random::Range(float min, float max) {
  // The negated test also catches NaN bounds, which the distribution does not accept.
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(State().generator);
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(State().generator); }

}  // namespace engine
