// The fast greedy mesher against the pairwise reference: random chunks with fixed seeds, and the
// chunks of the sample models. Rectangles, their order and palette entries must all be equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "destruction/VoxelChunkDataMesher.h"

#include <memory>
#include "destruction/VoxelGreedyMesher.h"
#include "engine/voxel/VoxelChunkImporter.h"
#include "voxel_reference_mesher.h"

using engine::Vector3;
using engine::Vector3Int;
using engine::VoxelCompress;

namespace {

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Plain modulo of the engine's output: the same numbers on every standard library.
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  void Shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
  }

 private:
  std::mt19937 engine_;
};

// Palette colours unique per index, so equal colours mean equal palette entries.
std::vector<engine::Color> UniquePalette(int count) {
  std::vector<engine::Color> colours;
  for (int i = 0; i < count; ++i) colours.push_back({i / 256.0f, 1 - i / 256.0f, 0.5f, 1});
  return colours;
}

struct RandomChunk {
  int edge;
  std::vector<VoxelCompress> voxels;
  Vector3Int root;
  Vector3 scale;
  Vector3 offset;
};

// Faces each (direction, slice) pair has taken; a slice holds at most edge² of them.
class SliceLoad {
 public:
  explicit SliceLoad(int edge) : edge_(edge), faces_(6 * static_cast<std::size_t>(edge), 0) {}
  // Takes the voxel's faces when every slice they land in has room; false (nothing taken) when not.
  bool Take(const VoxelCompress& v) {
    using VC = VoxelCompress;
    const std::uint8_t bits[6] = {VC::kTop, VC::kBottom, VC::kLeft, VC::kRight, VC::kForward, VC::kBack};
    const int slices[6] = {v.y, v.y, v.x, v.x, v.z, v.z};
    for (int d = 0; d < 6; ++d)
      if ((v.visible & bits[d]) && At(d, slices[d]) >= edge_ * edge_) return false;
    for (int d = 0; d < 6; ++d)
      if (v.visible & bits[d]) ++At(d, slices[d]);
    return true;
  }

 private:
  int& At(int d, int slice) { return faces_[static_cast<std::size_t>(d * edge_ + slice)]; }
  int edge_;
  std::vector<int> faces_;
};

// Shapes that exercise the merge: sparse scatter, dense blocks in row or shuffled order, a few
// palette values so neighbours differ, and repeated voxels (duplicate faces, never more than
// edge² in a slice). Wide chunks (edge 32 and 64) get a dense box somewhere inside a sparse
// scatter, so coordinates reach the far end while the pairwise reference stays quick.
RandomChunk MakeChunk(Random& rnd, int paletteCount) {
  static constexpr int kEdges[] = {1, 2, 3, 4, 5, 7, 8, 16};
  RandomChunk c;
  // One chunk in ten is wide; each takes a mesher of edge³ quad records, so they stay few.
  c.edge = rnd.Chance(10) ? (rnd.Chance(50) ? 32 : 64) : kEdges[rnd.Below(8)];
  const int e = c.edge;
  const int palettes = 1 + rnd.Below(3);
  SliceLoad load(e);
  auto add = [&](int x, int y, int z) {
    auto mask = static_cast<std::uint8_t>(rnd.Chance(50) ? VoxelCompress::kAllFaces : rnd.Below(64));
    VoxelCompress v{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(z),
                    static_cast<std::uint8_t>(rnd.Below(std::min(palettes, paletteCount))), mask};
    if (load.Take(v)) c.voxels.push_back(v);
  };
  if (e <= 16) {
    const int fill = 5 + rnd.Below(95);
    for (int z = 0; z < e; ++z)
      for (int y = 0; y < e; ++y)
        for (int x = 0; x < e; ++x)
          if (rnd.Chance(fill)) add(x, y, z);
  } else {
    const int box = 4 + rnd.Below(9);
    const int bx = rnd.Below(e - box + 1), by = rnd.Below(e - box + 1), bz = rnd.Below(e - box + 1);
    const int fill = 60 + rnd.Below(41);
    for (int z = bz; z < bz + box; ++z)
      for (int y = by; y < by + box; ++y)
        for (int x = bx; x < bx + box; ++x)
          if (rnd.Chance(fill)) add(x, y, z);
    for (int n = 400 + rnd.Below(1200); n > 0; --n) add(rnd.Below(e), rnd.Below(e), rnd.Below(e));
    add(e - 1, e - 1, e - 1);
  }
  const int order = rnd.Below(3);
  if (order == 1) rnd.Shuffle(c.voxels);
  if (order == 2) std::reverse(c.voxels.begin(), c.voxels.end());
  // Repeats of voxels already there, put back in at random places.
  if (rnd.Chance(40) && !c.voxels.empty()) {
    std::vector<VoxelCompress> extra;
    for (const VoxelCompress& v : c.voxels)
      if (rnd.Chance(20) && load.Take(v)) extra.push_back(v);
    for (const VoxelCompress& v : extra)
      c.voxels.insert(c.voxels.begin() + rnd.Below(static_cast<int>(c.voxels.size()) + 1), v);
  }
  c.root = {(rnd.Below(129) - 64) * e, (rnd.Below(129) - 64) * e, (rnd.Below(129) - 64) * e};
  const float scales[] = {1.0f, 0.1f, 0.25f, 3.0f};
  c.scale = {scales[rnd.Below(4)], scales[rnd.Below(4)], scales[rnd.Below(4)]};
  c.offset = {rnd.Below(9) * 0.5f - 2, rnd.Below(9) * 0.5f - 2, rnd.Below(9) * 0.5f - 2};
  return c;
}

void ExpectSameMesh(const VoxelChunkDataMesher& mesher, const VoxelChunkDataMono& chunk, const std::string& label) {
  auto fast = mesher.CreateMeshFromChunkData(chunk);
  ASSERT_TRUE(fast) << label;
  voxel_reference::Output ref = voxel_reference::MeshChunk(chunk.voxels, chunk.voxelRoot, mesher.chunkSize,
                                                           mesher.importScale, mesher.importOffset);
  ASSERT_EQ(fast->vertices.size(), ref.vertices.size()) << label;
  EXPECT_TRUE(fast->vertices == ref.vertices) << label;
  EXPECT_TRUE(fast->indices == ref.indices) << label;
  ASSERT_EQ(fast->colors.size(), ref.palettes.size()) << label;
  for (std::size_t i = 0; i < ref.palettes.size(); ++i)
    ASSERT_EQ(fast->colors[i], mesher.paletteColors[static_cast<std::size_t>(ref.palettes[i])]) << label << " vertex " << i;
  // The normals and bounds written in the flush are the general computation's.
  VoxelMeshData general = VoxelChunkDataMesher::CreateMeshFromData(fast->vertices, fast->indices, fast->colors);
  EXPECT_TRUE(fast->normals == general.normals) << label;
  EXPECT_EQ(fast->boundsMin, general.boundsMin) << label;
  EXPECT_EQ(fast->boundsMax, general.boundsMax) << label;
}

}  // namespace

TEST(VoxelMesherDifferential, RandomChunksMatchThePairwiseReference) {
  for (std::uint32_t seed : {1u, 7u, 42u, 2024u, 99991u}) {
    Random rnd(seed);
    for (int n = 0; n < 300; ++n) {
      RandomChunk c = MakeChunk(rnd, 3);
      VoxelChunkDataMesher mesher;
      mesher.chunkSize = {c.edge, c.edge, c.edge};
      mesher.importScale = c.scale;
      mesher.importOffset = c.offset;
      mesher.paletteColors = UniquePalette(3);
      VoxelChunkDataMono chunk;
      chunk.Set({c.voxels, c.root});
      ExpectSameMesh(mesher, chunk, "seed " + std::to_string(seed) + " chunk " + std::to_string(n));
      if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
  }
}

TEST(VoxelMesherDifferential, CrowdedSlicesWithRepeatedFacesMatchTheReference) {
  // Straight at one slice: up to edge² quads, many on the same cells, in random order.
  for (std::uint32_t seed : {3u, 11u, 5150u}) {
    Random rnd(seed);
    for (int n = 0; n < 400; ++n) {
      const int edge = 1 + rnd.Below(8);
      const int count = rnd.Below(edge * edge + 1);
      const int spread = 1 + rnd.Below(edge);  // small spreads pile quads onto few cells
      const auto d = static_cast<Cubrell::FaceDirection>(rnd.Below(6));
      const int sliceIndex = rnd.Below(edge);
      Cubrell::CubrellGreedyMesherPalette fast(edge);
      voxel_reference::Slice ref(edge);
      for (int i = 0; i < count; ++i) {
        int x = rnd.Below(spread), y = rnd.Below(spread), p = rnd.Below(4);
        ASSERT_TRUE(fast.AddQuad(d, x, y, sliceIndex, p));
        ref.AddQuad(x, y, p);
      }
      std::vector<Vector3> fv;
      std::vector<std::uint32_t> fi;
      std::vector<int> fp;
      fast.FlushTriangles(fv, fi, fp, {1, 1, 1}, {0, 0, 0});
      voxel_reference::Output out;
      ref.Flush(static_cast<voxel_reference::Direction>(d), sliceIndex, out, {1, 1, 1}, {0, 0, 0});
      ASSERT_TRUE(fv == out.vertices && fi == out.indices && fp == out.palettes)
          << "seed " << seed << " slice " << n << " edge " << edge << " quads " << count;
    }
  }
}

TEST(VoxelMesherDifferential, SliceRefusesFacesBeyondItsCapacity) {
  using Cubrell::FaceDirection;
  Cubrell::CubrellGreedyMesherPalette mesher(2);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(mesher.AddQuad(FaceDirection::Top, i % 2, i / 2, 1, 0));
  EXPECT_FALSE(mesher.AddQuad(FaceDirection::Top, 0, 0, 1, 0));
  EXPECT_TRUE(mesher.AddQuad(FaceDirection::Top, 0, 0, 0, 0));  // another slice has room
  EXPECT_FALSE(mesher.AddQuad(FaceDirection::Top, 2, 0, 0, 0));
  EXPECT_FALSE(mesher.AddQuad(FaceDirection::Top, 0, 0, 2, 0));
  EXPECT_FALSE(mesher.AddQuad(static_cast<FaceDirection>(6), 0, 0, 0, 0));
  std::vector<Vector3> v;
  std::vector<std::uint32_t> i;
  std::vector<int> p;
  mesher.FlushTriangles(v, i, p, {1, 1, 1}, {0, 0, 0});
  EXPECT_EQ(v.size(), 4u * 3);  // slice 1: two strips; slice 0: one quad
  v.clear();
  mesher.FlushTriangles(v, i, p, {1, 1, 1}, {0, 0, 0});
  EXPECT_TRUE(v.empty()) << "a flush clears the mesher";
}

TEST(VoxelMesherDifferential, SampleModelsMatchTheReference) {
  for (const char* name : {"deer.vox", "tree.vox"}) {
    const std::string path = std::string(GIANTS_SHARED_ASSETS_DIR) + "/vox/" + name;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "sample model not found: " << path;
    auto file = engine::VoxFile::Load(path);
    ASSERT_TRUE(file) << name;
    for (int edge : {8, 16, 32}) {
      auto import = engine::VoxelChunkImporter::Import(*file, 0, {edge, 0.1f});
      ASSERT_TRUE(import) << name;
      VoxelChunkDataMesher mesher;
      mesher.chunkSize = import->chunkSize;
      mesher.importScale = import->importScale;
      mesher.importOffset = import->importOffset;
      mesher.paletteColors = UniquePalette(256);
      std::vector<std::unique_ptr<VoxelChunkDataMono>> chunks;
      for (const engine::VoxelChunkData& datum : import->chunkDatas) {
        chunks.push_back(std::make_unique<VoxelChunkDataMono>());
        chunks.back()->Set(datum);
      }
      std::size_t faces = 0;
      double area = 0;
      for (const auto& owned : chunks) {
        const VoxelChunkDataMono& chunk = *owned;
        ExpectSameMesh(mesher, chunk, std::string(name) + " edge " + std::to_string(edge));
        if (HasFatalFailure()) return;
        for (const VoxelCompress& v : chunk.voxels)
          for (std::uint8_t m = v.visible & VoxelCompress::kAllFaces; m; m &= m - 1) ++faces;
        auto mesh = mesher.CreateMeshFromChunkData(chunk);
        for (std::size_t q = 0; q + 3 < mesh->vertices.size(); q += 4)
          area += Vector3::Cross(mesh->vertices[q + 1] - mesh->vertices[q], mesh->vertices[q + 3] - mesh->vertices[q]).Magnitude();
      }
      // Merging never loses or doubles a face: the rectangles cover exactly the visible faces.
      EXPECT_NEAR(area / (0.1 * 0.1), static_cast<double>(faces), faces * 1e-3) << name << " edge " << edge;
    }
  }
}
