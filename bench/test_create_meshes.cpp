// The development mesh check's work: one test mesh (48 passes of 64 quads merged, then the
// mesh built with bounds and normals), and the merge alone.

#include <benchmark/benchmark.h>

#include "debug/TestCreateMeshes.h"

using Korvane::TestCreateMeshes;

static void BM_TestMeshData(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    TestCreateMeshes::BuildTestMeshData(vertices, indices);
    benchmark::DoNotOptimize(vertices.data());
  }
}
BENCHMARK(BM_TestMeshData);

static void BM_TestMesh(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    TestCreateMeshes::BuildTestMeshData(vertices, indices);
    benchmark::DoNotOptimize(TestCreateMeshes::CreateMeshFromData(std::move(vertices), std::move(indices)));
  }
}
BENCHMARK(BM_TestMesh)->Unit(benchmark::kMicrosecond);
