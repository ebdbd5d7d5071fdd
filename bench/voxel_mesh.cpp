// Meshing the chunks of a real voxel model: the fast greedy mesher against the pairwise reference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "destruction/VoxelChunkDataMesher.h"
#include "destruction/VoxelGreedyMesher.h"
#include "engine/voxel/VoxelChunkImporter.h"
#include "tests/destruction/voxel_reference_mesher.h"

namespace {

// The shared sample models sit beside the checkout, as for the tests.
std::string SamplePath(const char* file) {
  // Built from the path the compiler recorded for this source, so the source tree and the assets
  // beside it must still be in place when the benchmark runs.
  return (std::filesystem::path(__FILE__).parent_path() / "../../shared/assets/vox" / file).string();
}

// Both models load on the first call and stay loaded, so the returned pointer holds for the whole
// run. Any name other than "deer" selects the tree. A failed load is kept too: it gives null each
// time and is not retried.
const engine::VoxFile* Model(const char* name) {
  static std::optional<engine::VoxFile> deer = engine::VoxFile::Load(SamplePath("deer.vox"));
  static std::optional<engine::VoxFile> tree = engine::VoxFile::Load(SamplePath("tree.vox"));
  const auto& file = std::string(name) == "deer" ? deer : tree;
  return file ? &*file : nullptr;
}

// The mesher and its chunk components, standing alone: meshing reads only their fields.
struct Model3D {
  VoxelChunkDataMesher mesher;
  // Held by pointer so that each component keeps its address when the vector grows; the mesher's
  // list refers to these same objects.
  std::vector<std::unique_ptr<VoxelChunkDataMono>> chunks;

  void Add(const engine::VoxelChunkData& datum) {
    chunks.push_back(std::make_unique<VoxelChunkDataMono>());
    chunks.back()->Set(datum);
    mesher.VoxelChunkDataMonos.emplace_back(chunks.back().get());
  }
};

// Returns null both when the model did not load and when the import fails; the callers report
// either as a missing sample. The edge comes from the benchmark's argument and is passed to the
// importer.
std::unique_ptr<Model3D> MesherFor(const char* name, int edge) {
  const engine::VoxFile* file = Model(name);
  if (!file) return nullptr;
  auto import = engine::VoxelChunkImporter::Import(*file, 0, {edge, 0.1f});
  if (!import) return nullptr;
  auto model = std::make_unique<Model3D>();
  // These settings belong to the same import as the chunks. MergeOnly and the reference read them
  // back from the mesher, so the compared paths work from equal input.
  model->mesher.chunkSize = import->chunkSize;
  model->mesher.importScale = import->importScale;
  model->mesher.importOffset = import->importOffset;
  model->mesher.paletteColors = import->paletteColors;
  for (const engine::VoxelChunkData& datum : import->chunkDatas) model->Add(datum);
  return model;
}

std::size_t CountVoxels(const Model3D& m) {
  std::size_t n = 0;
  for (const auto& c : m.chunks) n += c->voxels.size();
  return n;
}

// The whole run-time path: checks, merge, colours, bounds and normals.
void BM_FastChunkMeshes(benchmark::State& state, const char* name) {
  auto mesher = MesherFor(name, static_cast<int>(state.range(0)));
  if (!mesher) return state.SkipWithError("sample model missing");
  // DoNotOptimize makes the result count as used; otherwise the compiler could drop work whose
  // output nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(mesher->mesher.BuildMeshes());
  state.counters["chunks"] = static_cast<double>(mesher->chunks.size());
  // kIsRate divides the total by the elapsed time: 1,000 voxels over 50 iterations in 2 seconds
  // reads as 25,000 voxels/s. This lets runs with different chunk edges be compared.
  state.counters["voxels/s"] = benchmark::Counter(static_cast<double>(CountVoxels(*mesher)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// The same work as the reference: faces in, merged vertex, index and palette lists out.
void MergeOnly(const Model3D& model) {
  const VoxelChunkDataMesher& mesher = model.mesher;
  using Cubrell::FaceDirection;
  using engine::VoxelCompress;
  // Declared outside the chunk loop and only cleared inside it, so storage grown for one chunk can
  // serve the next and allocation weighs less in the timing.
  std::vector<engine::Vector3> v;
  std::vector<std::uint32_t> i;
  std::vector<int> p;
  for (const auto& owned : model.chunks) {
    const VoxelChunkDataMono& chunk = *owned;
    // A fresh mesher per chunk keeps faces of different chunks from merging. Only x is passed as
    // the size, so the chunks are taken to be cubes.
    Cubrell::CubrellGreedyMesherPalette m(mesher.chunkSize.x);
    for (const VoxelCompress& x : chunk.voxels) {
      // The visible field is a bit mask, so one voxel can add up to six quads. The two in-plane
      // coordinates come first and the axis the face looks along comes third: a voxel at (2, 5, 7)
      // gives (2, 5, 7) for Back, (7, 5, 2) for Left and (2, 7, 5) for Top. Swapping them would
      // merge faces from different slices.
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

// Times the reference on the same chunks and settings as BM_FastMergeOnly and reports the same
// counter, so the two rates can be set side by side.
void BM_ReferenceMerge(benchmark::State& state, const char* name) {
  auto mesher = MesherFor(name, static_cast<int>(state.range(0)));
  if (!mesher) return state.SkipWithError("sample model missing");
  for (auto _ : state)
    for (const auto& chunk : mesher->chunks)
      benchmark::DoNotOptimize(voxel_reference::MeshChunk(chunk->voxels, chunk->voxelRoot, mesher->mesher.chunkSize,
                                                          mesher->mesher.importScale, mesher->mesher.importOffset));
  state.counters["voxels/s"] = benchmark::Counter(static_cast<double>(CountVoxels(*mesher)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// A solid cube chunk with every face drawn, voxels in a scrambled order: full slices, the
// pairwise pass's worst case.
std::unique_ptr<Model3D> SolidChunk(int edge) {
  auto model = std::make_unique<Model3D>();
  model->mesher.chunkSize = {edge, edge, edge};
  // Four entries, because the voxels below use palette indexes 0 to 3.
  model->mesher.paletteColors.assign(4, engine::Color::white());
  engine::VoxelChunkData chunk;
  const int cells = edge * edge * edge;
  for (int i = 0; i < cells; ++i) {
    // Since 7919 does not divide the edge, i * 7919 modulo the cell count reaches each cell
    // exactly once. With edge 16 there are 4,096 cells: i = 1 gives 7919 % 4096 = 3823, which is x
    // = 15, y = 14, z = 14 and palette 3. The product is taken in long long because it would
    // overflow a 32-bit int from edge 65 on.
    const int c = static_cast<int>((static_cast<long long>(i) * 7919) % cells);  // 7919 is prime
    // Coordinates are narrowed to 8 bits, so an edge above 256 would wrap them.
    chunk.voxels.push_back({static_cast<std::uint8_t>(c % edge), static_cast<std::uint8_t>(c / edge % edge),
                            static_cast<std::uint8_t>(c / (edge * edge)), static_cast<std::uint8_t>(c % 4),
                            engine::VoxelCompress::kAllFaces});
  }
  model->Add(chunk);
  return model;
}

void BM_FastSolidChunk(benchmark::State& state) {
  auto model = SolidChunk(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(model->mesher.BuildMeshes());
}

void BM_FastSolidChunkMergeOnly(benchmark::State& state) {
  auto model = SolidChunk(static_cast<int>(state.range(0)));
  for (auto _ : state) MergeOnly(*model);
}

void BM_ReferenceSolidChunk(benchmark::State& state) {
  auto model = SolidChunk(static_cast<int>(state.range(0)));
  const VoxelChunkDataMesher& mesher = model->mesher;
  // SolidChunk adds exactly one chunk, so index 0 is the whole model.
  const auto& chunk = *model->chunks[0];
  for (auto _ : state)
    benchmark::DoNotOptimize(voxel_reference::MeshChunk(chunk.voxels, chunk.voxelRoot, mesher.chunkSize,
                                                        mesher.importScale, mesher.importOffset));
}

}  // namespace

// The argument is the cube's edge: 16 gives 4,096 voxels and 32 gives 32,768, eight times the work
// per iteration.
BENCHMARK(BM_FastSolidChunk)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastSolidChunkMergeOnly)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSolidChunk)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
// Here the argument is the chunk edge for the import: the model stays the same and only its
// division into chunks changes.
BENCHMARK_CAPTURE(BM_FastChunkMeshes, deer, "deer")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FastMergeOnly, deer, "deer")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReferenceMerge, deer, "deer")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FastChunkMeshes, tree, "tree")->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FastMergeOnly, tree, "tree")->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceMerge, tree, "tree")->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
