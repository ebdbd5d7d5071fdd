// Table sine against the library sine.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/kit/FastMath.h"

namespace {

void BM_FastMathSin(benchmark::State& state) {
  // Called ahead of the loop, so its cost stays out of the timing.
  Korvane::FastMath::Poke();
  float angle = 0.0f, sum = 0.0f;
  for (auto _ : state) {
    sum += Korvane::FastMath::Sin(angle);
    angle += 0.001f;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FastMathSin);

void BM_StdSin(benchmark::State& state) {
  float angle = 0.0f, sum = 0.0f;
  for (auto _ : state) {
    // Same angles and summing as the table version, so the difference in time comes from the sine
    // call.
    sum += std::sin(angle);
    angle += 0.001f;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StdSin);

}  // namespace
