// Meshing one chunk, side by side: the strip mesher's add-and-flush, the whole run-time call
// (CreateMeshFromChunkData: checks, merge, colours, normals, bounds), and a plain binary
// greedy mesher written here as the yardstick (bit masks per row: the well-known public
// technique; it merges same-colour faces into rectangles and emits one record per quad).
// Chunks: a 62³ figure, a 62³ sphere, 32³ of 50 % noise, the fullest 32³ chunk of tree.vox.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <time.h>

#include "destruction/VoxelChunkDataMesher.h"
#include "destruction/VoxelGreedyMesher.h"
#include "engine/voxel/VoxelChunkImporter.h"

namespace {

using Cubrell::FaceDirection;
using engine::Vector3;
using engine::VoxelCompress;

struct Chunk {
  int edge = 0;
  std::vector<VoxelCompress> voxels;  // y outermost, then z, x innermost, as the importer lays them out
  int colours = 1;
  std::vector<int> cells;  // colour per cell (x-major), -1 empty: the yardstick's input
};

// A chunk from a solid/colour function; faces on the chunk's border are drawn.
Chunk FromField(int edge, int colours, const std::function<int(int, int, int)>& colourAt) {
  std::vector<int> cell(static_cast<std::size_t>(edge) * edge * edge, -1);
  auto at = [&](int x, int y, int z) -> int& { return cell[static_cast<std::size_t>((y * edge + z) * edge + x)]; };
  for (int y = 0; y < edge; ++y)
    for (int z = 0; z < edge; ++z)
      for (int x = 0; x < edge; ++x) at(x, y, z) = colourAt(x, y, z);
  auto empty = [&](int x, int y, int z) {
    return x < 0 || y < 0 || z < 0 || x >= edge || y >= edge || z >= edge || at(x, y, z) < 0;
  };
  Chunk c{edge, {}, colours, std::vector<int>(cell.size(), -1)};
  for (int y = 0; y < edge; ++y)
    for (int z = 0; z < edge; ++z)
      for (int x = 0; x < edge; ++x) c.cells[static_cast<std::size_t>((x * edge + y) * edge + z)] = at(x, y, z);
  for (int y = 0; y < edge; ++y)
    for (int z = 0; z < edge; ++z)
      for (int x = 0; x < edge; ++x) {
        if (at(x, y, z) < 0) continue;
        std::uint8_t m = 0;
        if (empty(x, y, z + 1)) m |= VoxelCompress::kForward;
        if (empty(x, y + 1, z)) m |= VoxelCompress::kTop;
        if (empty(x + 1, y, z)) m |= VoxelCompress::kRight;
        if (empty(x - 1, y, z)) m |= VoxelCompress::kLeft;
        if (empty(x, y - 1, z)) m |= VoxelCompress::kBottom;
        if (empty(x, y, z - 1)) m |= VoxelCompress::kBack;
        if (m)
          c.voxels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(z),
                              static_cast<std::uint8_t>(at(x, y, z)), m});
      }
  return c;
}

float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / Vector3::Dot(ab, ab), 0.0f, 1.0f);
  return (p - (a + ab * t)).Magnitude();
}

// An ellipsoid torso with a belt, a sphere head, capsule arms and legs, seven colours, 1.5 %
// speckles, fourteen small cavities and a tunnel through the torso.
Chunk Figure() {
  std::mt19937 rnd(7);
  std::vector<Vector3> cavities;
  for (int i = 0; i < 14; ++i)
    cavities.push_back({static_cast<float>(20 + rnd() % 22), static_cast<float>(6 + rnd() % 44),
                        static_cast<float>(24 + rnd() % 14)});
  std::mt19937 speckle(11);
  return FromField(62, 7, [&](int xi, int yi, int zi) {
    const Vector3 p{xi + 0.5f, yi + 0.5f, zi + 0.5f};
    for (Vector3 c : cavities)
      if ((p - c).Magnitude() < 3.0f) return -1;
    if (std::hypot(p.x - 31, p.y - 32) < 3.0f) return -1;  // the tunnel, front to back
    int colour = -1;
    const float ex = (p.x - 31) / 16, ey = (p.y - 32) / 14, ez = (p.z - 31) / 13;
    if (ex * ex + ey * ey + ez * ez <= 1) colour = (p.y > 24 && p.y < 28) ? 2 : 1;  // shirt, belt
    if ((p - Vector3{31, 52, 31}).Magnitude() <= 10.0f) colour = 0;                 // head
    if (SegmentDistance(p, {17, 41, 31}, {5, 14, 31}) <= 6.5f || SegmentDistance(p, {45, 41, 31}, {57, 14, 31}) <= 6.5f)
      colour = 3;  // arms
    if (SegmentDistance(p, {25, 22, 31}, {22, 8, 31}) <= 8.0f || SegmentDistance(p, {37, 22, 31}, {40, 8, 31}) <= 8.0f)
      colour = p.y < 5 ? 5 : 4;  // trousers, shoes
    if (colour >= 0 && speckle() % 1000 < 15) colour = 6;
    return colour;
  });
}

Chunk Sphere() {
  return FromField(62, 1, [](int x, int y, int z) {
    const float dx = x + 0.5f - 31, dy = y + 0.5f - 31, dz = z + 0.5f - 31;
    return dx * dx + dy * dy + dz * dz <= 29.0f * 29.0f ? 0 : -1;
  });
}

Chunk Noise() {
  std::mt19937 rnd(5);
  return FromField(32, 7, [&](int, int, int) { return rnd() % 2 ? static_cast<int>(rnd() % 7) : -1; });
}

std::optional<Chunk> TreeChunk() {
  // The shared sample models sit beside the checkout (found at configure time);
  // GIANTS_SHARED_ASSETS names them elsewhere.
  const char* shared = std::getenv("GIANTS_SHARED_ASSETS");
  const std::filesystem::path path =
      std::filesystem::path(shared ? shared : GIANTS_SHARED_ASSETS_DIR) / "vox/tree.vox";
  auto file = engine::VoxFile::Load(path.string());
  if (!file) {
    std::fprintf(stderr, "tree chunk: cannot read %s\n", path.string().c_str());
    return std::nullopt;
  }
  auto import = engine::VoxelChunkImporter::Import(*file, 0, {32, 0.1f});
  if (!import || import->chunkDatas.empty()) return std::nullopt;
  const auto& fullest = *std::max_element(import->chunkDatas.begin(), import->chunkDatas.end(),
                                          [](const auto& a, const auto& b) { return a.voxels.size() < b.voxels.size(); });
  const int edge = import->chunkSize.x;
  Chunk c{edge, fullest.voxels, static_cast<int>(import->paletteColors.size()),
          std::vector<int>(static_cast<std::size_t>(edge) * edge * edge, -1)};
  // The import lists every voxel of the model inside the chunk, with its visible faces.
  for (const VoxelCompress& v : c.voxels) c.cells[static_cast<std::size_t>((v.x * edge + v.y) * edge + v.z)] = v.palette;
  return c;
}

// Every cell filled and every face drawn (inner ones too), in a scrambled order: full slices,
// the strip merge's heaviest case.
Chunk Solid(int edge) {
  Chunk c{edge, {}, 4, std::vector<int>(static_cast<std::size_t>(edge) * edge * edge, 0)};
  const int cells = edge * edge * edge;
  for (int i = 0; i < cells; ++i) {
    const int at = static_cast<int>((static_cast<long long>(i) * 7919) % cells);  // 7919 is prime
    c.voxels.push_back({static_cast<std::uint8_t>(at % edge), static_cast<std::uint8_t>(at / edge % edge),
                        static_cast<std::uint8_t>(at / (edge * edge)), static_cast<std::uint8_t>(at % 4),
                        VoxelCompress::kAllFaces});
  }
  return c;
}

std::size_t Faces(const Chunk& c) {
  std::size_t n = 0;
  for (const VoxelCompress& v : c.voxels) n += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(v.visible)));
  return n;
}

// ---- the strip mesher and the run-time call ----

struct StripOutput {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<int> palettes;
};

void AddAndFlush(const Chunk& c, StripOutput& out) {
  Cubrell::CubrellGreedyMesherPalette m(c.edge);
  for (const VoxelCompress& x : c.voxels) {
    if (x.visible & VoxelCompress::kBack) m.AddQuad(FaceDirection::Back, x.x, x.y, x.z, x.palette);
    if (x.visible & VoxelCompress::kForward) m.AddQuad(FaceDirection::Forward, x.x, x.y, x.z, x.palette);
    if (x.visible & VoxelCompress::kLeft) m.AddQuad(FaceDirection::Left, x.z, x.y, x.x, x.palette);
    if (x.visible & VoxelCompress::kRight) m.AddQuad(FaceDirection::Right, x.z, x.y, x.x, x.palette);
    if (x.visible & VoxelCompress::kTop) m.AddQuad(FaceDirection::Top, x.x, x.z, x.y, x.palette);
    if (x.visible & VoxelCompress::kBottom) m.AddQuad(FaceDirection::Bottom, x.x, x.z, x.y, x.palette);
  }
  out.vertices.clear();
  out.indices.clear();
  out.palettes.clear();
  m.FlushTriangles(out.vertices, out.indices, out.palettes, {0.1f, 0.1f, 0.1f}, {-15.5f, -15.5f, -15.5f});
}

void Configure(VoxelChunkDataMesher& mesher, const Chunk& c) {
  mesher.chunkSize = {c.edge, c.edge, c.edge};
  mesher.importScale = {0.1f, 0.1f, 0.1f};
  for (int i = 0; i < std::max(c.colours, 1); ++i)
    mesher.paletteColors.push_back({i / 7.0f, 1 - i / 7.0f, 0.5f, 1});
}

// ---- the yardstick: a binary greedy mesher ----

struct GreedyQuad {
  std::uint8_t x, y, z, w, h, face, colour;
};

// Its input, as such a mesher keeps it for a chunk: the cells padded by one on every side
// (64³ for a 62³ chunk), occupancy as one 64-bit column along y per (x, z), and each cell's colour.
struct GreedyInput {
  std::vector<std::uint64_t> columns = std::vector<std::uint64_t>(64 * 64, 0);  // [x * 64 + z], bit y
  std::vector<std::uint8_t> colours = std::vector<std::uint8_t>(64 * 64 * 64, 0);  // [(x * 64 + y) * 64 + z]
  int edge = 0;
};

GreedyInput ToGreedyInput(const Chunk& c) {
  GreedyInput in;
  in.edge = c.edge;
  const int n = c.edge;
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      for (int z = 0; z < n; ++z) {
        const int colour = c.cells[static_cast<std::size_t>((x * n + y) * n + z)];
        if (colour < 0) continue;
        in.columns[static_cast<std::size_t>((x + 1) * 64 + z + 1)] |= 1ull << (y + 1);
        in.colours[static_cast<std::size_t>(((x + 1) * 64 + y + 1) * 64 + z + 1)] = static_cast<std::uint8_t>(colour);
      }
  return in;
}

class BinaryGreedyMesher {
 public:
  void Mesh(const GreedyInput& in, std::vector<GreedyQuad>& quads) {
    quads.clear();
    const int n = in.edge;
    const std::uint64_t inner = (n >= 63 ? ~0ull >> 1 : (1ull << (n + 1)) - 1) & ~1ull;  // bits 1..n
    for (int face = 0; face < 6; ++face) {
      slotOf_.fill(-1);
      int slots = 0;
      touched_.clear();
      for (int x = 1; x <= n; ++x)
        for (int z = 1; z <= n; ++z) {
          const std::size_t at = static_cast<std::size_t>(x * 64 + z);
          const std::uint64_t col = in.columns[at];
          std::uint64_t faces = 0;
          switch (face) {
            case 0: faces = col & ~(col >> 1); break;             // +y
            case 1: faces = col & ~(col << 1); break;             // -y
            case 2: faces = col & ~in.columns[at + 64]; break;   // +x
            case 3: faces = col & ~in.columns[at - 64]; break;   // -x
            case 4: faces = col & ~in.columns[at + 1]; break;    // +z
            default: faces = col & ~in.columns[at - 1]; break;   // -z
          }
          faces &= inner;
          while (faces) {
            const int y = std::countr_zero(faces);
            faces &= faces - 1;
            const std::uint8_t colour = in.colours[static_cast<std::size_t>((x * 64 + y) * 64 + z)];
            int& slot = slotOf_[colour];
            if (slot < 0) {
              slot = slots++;
              slotColour_[static_cast<std::size_t>(slot)] = colour;
              if (planes_.size() < static_cast<std::size_t>(slots) * 64 * 64) {
                planes_.resize(static_cast<std::size_t>(slots) * 64 * 64, 0);
                used_.resize(static_cast<std::size_t>(slots) * 64, 0);
              }
            }
            int depth, row, bit;
            if (face < 2) { depth = y; row = x; bit = z; }
            else if (face < 4) { depth = x; row = y; bit = z; }
            else { depth = z; row = y; bit = x; }
            const std::size_t key = static_cast<std::size_t>(slot * 64 + depth);
            if (!used_[key]) {
              used_[key] = 1;
              touched_.push_back(static_cast<int>(key));
            }
            planes_[key * 64 + static_cast<std::size_t>(row)] |= 1ull << bit;
          }
        }
      for (int key : touched_) {
        std::uint64_t* rows = &planes_[static_cast<std::size_t>(key) * 64];
        MeshPlane(rows, face, key % 64, slotColour_[static_cast<std::size_t>(key / 64)], quads);
        std::fill(rows, rows + 64, 0);
        used_[static_cast<std::size_t>(key)] = 0;
      }
    }
  }

 private:
  static void MeshPlane(std::uint64_t* rows, int face, int depth, int colour, std::vector<GreedyQuad>& quads) {
    for (int row = 1; row < 63; ++row) {
      std::uint64_t bits = rows[row];
      while (bits) {
        const int start = std::countr_zero(bits);
        const int width = std::countr_one(bits >> start);
        const std::uint64_t mask = (width == 64 ? ~0ull : ((1ull << width) - 1)) << start;
        int height = 1;
        while (row + height < 63 && (rows[row + height] & mask) == mask) {
          rows[row + height] &= ~mask;
          ++height;
        }
        bits &= ~mask;
        quads.push_back({static_cast<std::uint8_t>(start - 1), static_cast<std::uint8_t>(row - 1),
                         static_cast<std::uint8_t>(depth - 1), static_cast<std::uint8_t>(width),
                         static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(face),
                         static_cast<std::uint8_t>(colour)});
      }
    }
  }

  std::array<int, 256> slotOf_{};
  std::array<int, 256> slotColour_{};
  std::vector<std::uint64_t> planes_;  // [slot][depth][row], bit = column: kept zero between calls
  std::vector<std::uint8_t> used_;     // per [slot][depth]: some bit set
  std::vector<int> touched_;
};

// ---- the benchmarks ----

const Chunk& Named(int which) {
  static const Chunk figure = Figure(), sphere = Sphere(), noise = Noise();
  static const std::optional<Chunk> tree = TreeChunk();
  static const Chunk none;
  switch (which) {
    case 0: return figure;
    case 1: return sphere;
    case 2: return noise;
    default: return tree ? *tree : none;
  }
}

void Label(benchmark::State& state, const Chunk& c, std::size_t quads) {
  state.counters["faces"] = static_cast<double>(Faces(c));
  state.counters["quads"] = static_cast<double>(quads);
}

void BM_StripAddAndFlush(benchmark::State& state) {
  const Chunk& c = Named(static_cast<int>(state.range(0)));
  if (c.voxels.empty()) return state.SkipWithError("chunk missing");
  StripOutput out;
  for (auto _ : state) {
    AddAndFlush(c, out);
    benchmark::DoNotOptimize(out.vertices.data());
  }
  Label(state, c, out.vertices.size() / 4);
}

void BM_CreateMeshFromChunkData(benchmark::State& state) {
  const Chunk& c = Named(static_cast<int>(state.range(0)));
  if (c.voxels.empty()) return state.SkipWithError("chunk missing");
  VoxelChunkDataMesher mesher;
  Configure(mesher, c);
  VoxelChunkDataMono mono;
  mono.Set({c.voxels, {0, 0, 0}});
  std::size_t quads = 0;
  for (auto _ : state) {
    auto mesh = mesher.CreateMeshFromChunkData(mono);
    quads = mesh ? mesh->vertices.size() / 4 : 0;
    benchmark::DoNotOptimize(mesh);
  }
  Label(state, c, quads);
}

void BM_BinaryGreedy(benchmark::State& state) {
  const Chunk& c = Named(static_cast<int>(state.range(0)));
  if (c.voxels.empty()) return state.SkipWithError("chunk missing");
  const GreedyInput input = ToGreedyInput(c);
  BinaryGreedyMesher mesher;
  std::vector<GreedyQuad> quads;
  quads.reserve(Faces(c));
  for (auto _ : state) {
    mesher.Mesh(input, quads);
    benchmark::DoNotOptimize(quads.data());
  }
  Label(state, c, quads.size());
}

// A solid chunk, every face drawn: the cost should follow the quad count (8× from 16³ to 32³).
void BM_StripAddAndFlushSolid(benchmark::State& state) {
  const Chunk c = Solid(static_cast<int>(state.range(0)));
  StripOutput out;
  for (auto _ : state) {
    AddAndFlush(c, out);
    benchmark::DoNotOptimize(out.vertices.data());
  }
  Label(state, c, out.vertices.size() / 4);
}

// The three in turn on every iteration, each timed on its own (thread CPU time; the benchmark's
// own time counts all six runs): the machine's speed swings from one minute to the next, and
// interleaving puts all three in the same minutes, so their ratios hold where those of the
// separate benchmarks above need not.
double ThreadUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void BM_SideBySide(benchmark::State& state) {
  const Chunk& c = Named(static_cast<int>(state.range(0)));
  if (c.voxels.empty()) return state.SkipWithError("chunk missing");
  const GreedyInput input = ToGreedyInput(c);
  BinaryGreedyMesher greedy;
  std::vector<GreedyQuad> quads;
  quads.reserve(Faces(c));
  StripOutput out;
  VoxelChunkDataMesher mesher;
  Configure(mesher, c);
  VoxelChunkDataMono mono;
  mono.Set({c.voxels, {0, 0, 0}});
  // Each timed run follows an untimed one of the same mesher, so each finds its own data in the
  // caches as it does when benchmarked alone.
  auto runGreedy = [&] {
    greedy.Mesh(input, quads);
    benchmark::DoNotOptimize(quads.data());
  };
  auto runStrip = [&] {
    AddAndFlush(c, out);
    benchmark::DoNotOptimize(out.vertices.data());
  };
  auto runWhole = [&] {
    auto mesh = mesher.CreateMeshFromChunkData(mono);
    benchmark::DoNotOptimize(mesh);
  };
  auto timed = [](auto& run) {
    run();
    const double start = ThreadUs();
    run();
    return ThreadUs() - start;
  };
  double greedyUs = 0, stripUs = 0, wholeUs = 0;
  for (auto _ : state) {
    greedyUs += timed(runGreedy);
    stripUs += timed(runStrip);
    wholeUs += timed(runWhole);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["greedy_us"] = greedyUs / n;
  state.counters["strip_us"] = stripUs / n;
  state.counters["whole_us"] = wholeUs / n;
  state.counters["strip_per_greedy"] = stripUs / greedyUs;
  state.counters["whole_per_strip"] = wholeUs / stripUs;
}

}  // namespace

// Argument: 0 figure (62³), 1 sphere (62³), 2 noise (32³), 3 tree.vox (its fullest 32³ chunk).
BENCHMARK(BM_StripAddAndFlush)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateMeshFromChunkData)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BinaryGreedy)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripAddAndFlushSolid)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SideBySide)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
