/*
 * Checks how a parsed voxel model is cut into game chunks: axis conversion, removal of hidden
 * voxels, chunk naming and placement, and refusal of bad arguments. Most models are built in
 * memory so that the expected counts can be worked out by hand; one sample file gives a realistic
 * shape, for which only general rules are checked. The lists of chunk data and chunk objects run
 * in parallel, and the tests use one index for both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/testing/LogCapture.h"
#include "engine/voxel/VoxelChunkImporter.h"

using engine::VoxelChunkImporter;
using engine::VoxelCompress;
using engine::VoxFile;
using engine::Vector3Int;
using engine::testing::LogCapture;

namespace {

// Size and voxel positions are in the file's axes, with z up; the importer does the turning.
VoxFile ModelOf(Vector3Int size, std::vector<engine::VoxVoxel> voxels) {
  VoxFile file;
  file.version = 150;
  file.palette = VoxFile::DefaultPalette();
  file.models.push_back({size, std::move(voxels)});
  return file;
}

// Sides can be at most 256, as each coordinate is stored in one byte.
VoxFile FilledBox(int x, int y, int z) {
  std::vector<engine::VoxVoxel> voxels;
  for (int i = 0; i < x; ++i)
    for (int j = 0; j < y; ++j)
      for (int k = 0; k < z; ++k)
        voxels.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(k), 5});
  return ModelOf({x, y, z}, voxels);
}

// Each pass clears the lowest set bit, so the loop runs once per visible face: 0b1010 goes to
// 0b1000, then to 0, and gives 2.
int Bits(std::uint8_t mask) {
  int n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

}  // namespace

TEST(VoxelChunkImporter, TurnsTheFilesZUpAxesIntoYUp) {
  // File voxel (x 0, y 1, z 2) in a 1 x 2 x 3 model: game size 1 x 3 x 2, game cell (0, 2, 1).
  auto import = VoxelChunkImporter::Import(ModelOf({1, 2, 3}, {{0, 1, 2, 7}}), 0, {4, 1.0f});
  // A failed ASSERT leaves the test, so the empty result is not dereferenced below.
  ASSERT_TRUE(import);
  EXPECT_EQ(import->voxelSize, (Vector3Int{1, 3, 2}));
  ASSERT_EQ(import->chunkDatas.size(), 1u);
  ASSERT_EQ(import->chunkDatas[0].voxels.size(), 1u);
  // The axes are swapped without mirroring: z takes the file's y of 1 as it is, where counting
  // from the far side would give 0.
  EXPECT_EQ(import->chunkDatas[0].voxels[0], (VoxelCompress{0, 2, 1, 7, VoxelCompress::kAllFaces}));
  EXPECT_EQ(import->paletteColors.size(), 256u);
  EXPECT_EQ(import->paletteColors[7], VoxFile::DefaultPalette()[7].ToColor());
}

TEST(VoxelChunkImporter, KeepsOnlyVisibleVoxelsAndClosesEveryChunk) {
  // 3 x 3 x 3 in one chunk: the centre has no visible face; a corner shows three faces.
  auto one = VoxelChunkImporter::Import(FilledBox(3, 3, 3), 0, {3, 1.0f});
  ASSERT_TRUE(one);
  ASSERT_EQ(one->chunkDatas.size(), 1u);
  EXPECT_EQ(one->chunkDatas[0].voxels.size(), 26u);
  int faces = 0;
  for (const VoxelCompress& v : one->chunkDatas[0].voxels) faces += Bits(v.visible);
  // Six sides of nine faces, 54 in all. By voxel that is 8 corners with 3 faces, 12 edges with 2
  // and 6 side centres with 1.
  EXPECT_EQ(faces, 6 * 9);

  // Cut into chunks of 1, each voxel is a closed cube of its own.
  auto split = VoxelChunkImporter::Import(FilledBox(3, 3, 3), 0, {1, 1.0f});
  ASSERT_TRUE(split);
  // A neighbour in another chunk does not hide a face, so even the centre voxel, dropped above, is
  // kept here.
  ASSERT_EQ(split->chunkDatas.size(), 27u);
  for (const auto& chunk : split->chunkDatas) {
    ASSERT_EQ(chunk.voxels.size(), 1u);
    EXPECT_EQ(chunk.voxels[0].visible, VoxelCompress::kAllFaces);
  }
}

TEST(VoxelChunkImporter, NamesAndPlacesChunksByTheirIndex) {
  // 20 x 1 x 1 along x with chunks of 8: three chunks, the last one partly filled.
  auto import = VoxelChunkImporter::Import(FilledBox(20, 1, 1), 0, {8, 0.5f});
  ASSERT_TRUE(import);
  ASSERT_EQ(import->chunkDatas.size(), 3u);
  // The last chunk keeps the full size although only 20 - 16 = 4 of its cells are filled.
  EXPECT_EQ(import->chunkSize, (Vector3Int{8, 8, 8}));
  const char* names[] = {"0, 0, 0", "1, 0, 0", "2, 0, 0"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(import->chunkObjects[static_cast<std::size_t>(i)].name, names[i]);
    EXPECT_EQ(import->chunkDatas[static_cast<std::size_t>(i)].voxelRoot, (Vector3Int{8 * i, 0, 0}));
  }
  EXPECT_EQ(import->chunkDatas[2].voxels.size(), 4u);
  // Centre of chunk 1 is voxel 8 + 3.5, the model is centred on x (-10) and scaled by 0.5.
  EXPECT_FLOAT_EQ(import->chunkObjects[1].localPosition.x, (8 + 3.5f - 10.0f) * 0.5f);
  // Height is not centred: the model stands on y = 0. Along z it is, by half of its depth of 1.
  EXPECT_FLOAT_EQ(import->chunkObjects[1].localPosition.y, 3.5f * 0.5f);
  EXPECT_FLOAT_EQ(import->chunkObjects[1].localPosition.z, (3.5f - 0.5f) * 0.5f);
}

TEST(VoxelChunkImporter, RefusesBadArguments) {
  struct Case {
    const char* what;
    VoxFile file;
    std::size_t model;
    engine::VoxelImportSettings settings;
    const char* expected;
  };
  // Each row breaks one argument and leaves the rest valid. Model index 1 is one past the only
  // model, and the voxel at x = 1 is one past a model of width 1.
  const Case cases[] = {
      {"model index", FilledBox(1, 1, 1), 1, {16, 1.0f}, "does not exist"},
      {"chunk size 0", FilledBox(1, 1, 1), 0, {0, 1.0f}, "chunk size 0"},
      {"chunk size 256", FilledBox(1, 1, 1), 0, {256, 1.0f}, "chunk size 256"},
      {"scale 0", FilledBox(1, 1, 1), 0, {16, 0.0f}, "voxel scale"},
      {"voxel outside", ModelOf({1, 1, 1}, {{1, 0, 0, 1}}), 0, {16, 1.0f}, "outside its size"},
  };
  for (const Case& c : cases) {
    // A new capture per row, so that one row's message cannot satisfy the next.
    LogCapture cap;
    EXPECT_FALSE(VoxelChunkImporter::Import(c.file, c.model, c.settings)) << c.what;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.expected)) << c.what;
  }
}

TEST(VoxelChunkImporter, ImportsTheSampleDeer) {
  const std::string path = std::string(GIANTS_SHARED_ASSETS_DIR) + "/vox/deer.vox";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "sample model not found: " << path;
  auto file = VoxFile::Load(path);
  ASSERT_TRUE(file);
  auto import = VoxelChunkImporter::Import(*file, 0, {8, 0.1f});
  ASSERT_TRUE(import);
  // The file stores 26 x 9 x 27; height and depth change places.
  EXPECT_EQ(import->voxelSize, (Vector3Int{26, 27, 9}));
  std::set<std::string> names;
  std::size_t voxels = 0;
  for (std::size_t i = 0; i < import->chunkDatas.size(); ++i) {
    names.insert(import->chunkObjects[i].name);
    for (const VoxelCompress& v : import->chunkDatas[i].voxels) {
      // Positions count from the chunk's own root, so with chunks of 8 they stay between 0 and 7.
      EXPECT_LT(v.x, 8);
      EXPECT_LT(v.y, 8);
      EXPECT_LT(v.z, 8);
      EXPECT_NE(v.palette, 0);
      // A voxel without a visible face should have been left out altogether.
      EXPECT_NE(v.visible, 0);
    }
    voxels += import->chunkDatas[i].voxels.size();
  }
  // The set drops repeats, so equal sizes mean that no two chunks share a name.
  EXPECT_EQ(names.size(), import->chunkDatas.size());
  EXPECT_GT(voxels, 0u);
  // Hidden voxels are removed and none are added, so the total cannot exceed the file's.
  EXPECT_LE(voxels, file->models[0].voxels.size());
}
