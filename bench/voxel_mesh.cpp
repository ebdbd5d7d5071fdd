// Meshing the chunks of a real voxel model: the fast greedy mesher against the pairwise reference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "destruction/VoxelChunkDataMesher.h"
#include "destruction/VoxelGreedyMesher.h"
#include "engine/voxel/VoxelChunkImporter.h"
#include "tests/destruction/voxel_reference_mesher.h"

namespace {

// The shared sample models sit beside the checkout, as for the tests.
std::string SamplePath(const char* file) {
  return (std::filesystem::path(__FILE__).parent_path() / "../../shared/assets/vox" / file).string();
}

const engine::VoxFile* Model(const char* name) {
  static std::optional<engine::VoxFile> deer = engine::VoxFile::Load(SamplePath("deer.vox"));
  static std::optional<engine::VoxFile> tree = engine::VoxFile::Load(SamplePath("tree.vox"));
  const auto& file = std::string(name) == "deer" ? deer : tree;
  return file ? &*file : nullptr;
}

std::optional<VoxelChunkDataMesher> MesherFor(const char* name, int edge) {
  const engine::VoxFile* file = Model(name);
  if (!file) return std::nullopt;
  auto import = engine::VoxelChunkImporter::Import(*file, 0, {edge, 0.1f});
  if (!import) return std::nullopt;
  VoxelChunkDataMesher mesher;
  mesher.chunkSize = import->chunkSize;
  mesher.importScale = import->importScale;
  mesher.importOffset = import->importOffset;
  mesher.paletteColors = import->paletteColors;
  mesher.VoxelChunkDatas = import->chunkDatas;
  mesher.DoAddVoxelChunkDataMono();
  return mesher;
}

std::size_t CountVoxels(const VoxelChunkDataMesher& m) {
  std::size_t n = 0;
  for (const auto& c : m.VoxelChunkDataMonos) n += c.voxels.size();
  return n;
}

// The whole run-time path: checks, merge, colours, bounds and normals.
void BM_FastChunkMeshes(benchmark::State& state, const char* name) {
  auto mesher = MesherFor(name, static_cast<int>(state.range(0)));
  if (!mesher) return state.SkipWithError("sample model missing");
  for (auto _ : state) benchmark::DoNotOptimize(mesher->DoGenerateMeshes());
  state.counters["chunks"] = static_cast<double>(mesher->VoxelChunkDataMonos.size());
  state.counters["voxels/s"] = benchmark::Counter(static_cast<double>(CountVoxels(*mesher)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// The same work as the reference: faces in, merged vertex, index and palette lists out.
void MergeOnly(const VoxelChunkDataMesher& mesher) {
  using Cubrell::FaceDirection;
  using engine::VoxelCompress;
  std::vector<engine::Vector3> v;
  std::vector<std::uint32_t> i;
  std::vector<int> p;
  for (const auto& chunk : mesher.VoxelChunkDataMonos) {
    Cubrell::CubrellGreedyMesherPalette m(mesher.chunkSize.x);
    for (const VoxelCompress& x : chunk.voxels) {
      if (x.visible & VoxelCompress::kBack) m.AddQuad(FaceDirection::Back, x.x, x.y, x.z, x.palette);
      if (x.visible & VoxelCompress::kForward) m.AddQuad(FaceDirection::Forward, x.x, x.y, x.z, x.palette);
      if (x.visible & VoxelCompress::kLeft) m.AddQuad(FaceDirection::Left, x.z, x.y, x.x, x.palette);
      if (x.visible & VoxelCompress::kRight) m.AddQuad(FaceDirection::Right, x.z, x.y, x.x, x.palette);
      if (x.visible & VoxelCompress::kTop) m.AddQuad(FaceDirection::Top, x.x, x.z, x.y, x.palette);
      if (x.visible & VoxelCompress::kBottom) m.AddQuad(FaceDirection::Bottom, x.x, x.z, x.y, x.palette);
    }
    v.clear();
    i.clear();
    p.clear();
    m.FlushTriangles(v, i, p, mesher.importScale, mesher.ChunkOffset(chunk.voxelRoot));
    benchmark::DoNotOptimize(v.data());
  }
}

void BM_FastMergeOnly(benchmark::State& state, const char* name) {
  auto mesher = MesherFor(name, static_cast<int>(state.range(0)));
  if (!mesher) return state.SkipWithError("sample model missing");
  for (auto _ : state) MergeOnly(*mesher);
  state.counters["voxels/s"] = benchmark::Counter(static_cast<double>(CountVoxels(*mesher)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_ReferenceMerge(benchmark::State& state, const char* name) {
  auto mesher = MesherFor(name, static_cast<int>(state.range(0)));
  if (!mesher) return state.SkipWithError("sample model missing");
  for (auto _ : state)
    for (const auto& chunk : mesher->VoxelChunkDataMonos)
      benchmark::DoNotOptimize(voxel_reference::MeshChunk(chunk.voxels, chunk.voxelRoot, mesher->chunkSize,
                                                          mesher->importScale, mesher->importOffset));
  state.counters["voxels/s"] = benchmark::Counter(static_cast<double>(CountVoxels(*mesher)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// A solid cube chunk with every face drawn, voxels in a scrambled order: full slices, the
// pairwise pass's worst case.
VoxelChunkDataMesher SolidChunk(int edge) {
  VoxelChunkDataMesher mesher;
  mesher.chunkSize = {edge, edge, edge};
  mesher.paletteColors.assign(4, engine::Color::white());
  VoxelChunkDataMono chunk;
  const int cells = edge * edge * edge;
  for (int i = 0; i < cells; ++i) {
    const int c = static_cast<int>((static_cast<long long>(i) * 7919) % cells);  // 7919 is prime
    chunk.voxels.push_back({static_cast<std::uint8_t>(c % edge), static_cast<std::uint8_t>(c / edge % edge),
                            static_cast<std::uint8_t>(c / (edge * edge)), static_cast<std::uint8_t>(c % 4),
                            engine::VoxelCompress::kAllFaces});
  }
  mesher.VoxelChunkDataMonos.push_back(std::move(chunk));
  return mesher;
}

void BM_FastSolidChunk(benchmark::State& state) {
  VoxelChunkDataMesher mesher = SolidChunk(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(mesher.DoGenerateMeshes());
}

void BM_FastSolidChunkMergeOnly(benchmark::State& state) {
  VoxelChunkDataMesher mesher = SolidChunk(static_cast<int>(state.range(0)));
  for (auto _ : state) MergeOnly(mesher);
}

void BM_ReferenceSolidChunk(benchmark::State& state) {
  VoxelChunkDataMesher mesher = SolidChunk(static_cast<int>(state.range(0)));
  const auto& chunk = mesher.VoxelChunkDataMonos[0];
  for (auto _ : state)
    benchmark::DoNotOptimize(voxel_reference::MeshChunk(chunk.voxels, chunk.voxelRoot, mesher.chunkSize,
                                                        mesher.importScale, mesher.importOffset));
}

}  // namespace

BENCHMARK(BM_FastSolidChunk)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastSolidChunkMergeOnly)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSolidChunk)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FastChunkMeshes, deer, "deer")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FastMergeOnly, deer, "deer")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReferenceMerge, deer, "deer")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FastChunkMeshes, tree, "tree")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FastMergeOnly, tree, "tree")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceMerge, tree, "tree")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
