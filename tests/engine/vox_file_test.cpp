/*
 * Tests the .vox reader with sample files, with files built in memory and with deliberately
 * damaged ones. A good file must give its models and a palette of 256 colours; a bad one must give
 * an empty result plus an error that names both the file and the fault. The damage tests patch a
 * small valid file at fixed byte offsets, so they depend on the exact layout that the byte
 * builders produce. Tests that need the sample folder are skipped where it is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/testing/LogCapture.h"
#include "engine/voxel/VoxFile.h"
#include "vox_bytes.h"

using engine::Color32;
using engine::VoxFile;
using engine::testing::LogCapture;
using namespace vox_bytes;

namespace {

const std::string kAssets = std::string(GIANTS_SHARED_ASSETS_DIR) + "/vox/";

// Binary mode keeps line-ending translation from changing the bytes. A file that cannot be opened
// gives an empty result.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would end only the helper and the test would go on.
#define SKIP_WITHOUT_SAMPLES()                                                              \
  if (!std::filesystem::exists(kAssets + "deer.vox"))                                       \
  GTEST_SKIP() << "sample models not found in " << kAssets << " (shared assets folder absent)"

// The 8 byte file header and the 12 byte MAIN header put the SIZE chunk at 20 and its content at
// 32. Its 12 bytes end at 44, where the XYZI header starts, so the count is at 56. Adding or
// reordering chunks here would move every offset the damage table uses.
Bytes SmallModel() {
  return File({Size(2, 3, 4), Xyzi({{0, 0, 0, 1}, {1, 2, 3, 9}}), Rgba(7)});
}

// Offsets inside SmallModel(): SIZE content at 32, XYZI count at 56, first voxel at 60.
void PutAt(Bytes& b, std::size_t at, std::uint32_t v) {
  // Overwrites four bytes in place, low byte first. The buffer does not grow, so all four must
  // already exist.
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(VoxFile, ReadsTheSampleModelsOfARealEditor) {
  SKIP_WITHOUT_SAMPLES();
  LogCapture cap;
  auto deer = VoxFile::Load(kAssets + "deer.vox");
  ASSERT_TRUE(deer);
  EXPECT_EQ(deer->version, 150);
  ASSERT_EQ(deer->models.size(), 1u);
  // Still in the file's own axes, z up; the reader does not turn the model.
  EXPECT_EQ(deer->models[0].size, (engine::Vector3Int{26, 9, 27}));
  EXPECT_EQ(deer->models[0].voxels.size(), 355u);
  EXPECT_EQ(deer->models[0].voxels[0], (engine::VoxVoxel{0x0d, 0x05, 0x09, 0x5e}));
  EXPECT_TRUE(deer->hasPaletteChunk);

  // A newer file with the scene graph, layer and material chunks after the model.
  auto tree = VoxFile::Load(kAssets + "tree.vox");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->version, 200);
  ASSERT_FALSE(tree->models.empty());
  EXPECT_EQ(tree->models[0].size, (engine::Vector3Int{256, 256, 256}));
  EXPECT_GT(tree->models[0].voxels.size(), 100000u);
  // The additional chunks of the newer file must be passed over without an error.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
}

TEST(VoxFile, ReadsModelsAndPaletteAndSkipsUnknownChunks) {
  // The content is only filler. A second model after the nTRN chunk shows that the reader skips
  // exactly the stated length and finds its place again.
  Bytes nTRN = Chunk("nTRN", Bytes(28, 0));
  Bytes matl = Chunk("MATL", Bytes(9, 1));
  auto file = VoxFile::Parse(File({Size(2, 3, 4), Xyzi({{0, 0, 0, 1}, {1, 2, 3, 9}}), nTRN, Size(1, 1, 1),
                                   Xyzi({{0, 0, 0, 255}}), Rgba(7), matl}),
                             "built");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->models.size(), 2u);
  EXPECT_EQ(file->models[0].size, (engine::Vector3Int{2, 3, 4}));
  EXPECT_EQ(file->models[0].voxels[1], (engine::VoxVoxel{1, 2, 3, 9}));
  EXPECT_EQ(file->models[1].voxels[0].colorIndex, 255);
  // Chunk entry k is colour index k + 1.
  EXPECT_EQ(file->palette[9], (Color32{8, 7, 0, 255}));
  EXPECT_EQ(file->palette[255], (Color32{254, 7, 0, 255}));
  EXPECT_EQ(file->palette[0].a, 0);
}

TEST(VoxFile, UsesTheFormatsDefaultPaletteWithoutAnRgbaChunk) {
  auto file = VoxFile::Parse(File({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}})}), "no palette");
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->hasPaletteChunk);
  // The hex notes at the line ends hold alpha in the top byte and red in the lowest, the reverse
  // of the Color32 order: 0xff330000 is blue 0x33.
  const auto& p = file->palette;
  EXPECT_EQ(p[0], (Color32{0, 0, 0, 0}));
  EXPECT_EQ(p[1], (Color32{0xff, 0xff, 0xff, 0xff}));
  EXPECT_EQ(p[2], (Color32{0xff, 0xff, 0xcc, 0xff}));    // 0xffccffff
  EXPECT_EQ(p[7], (Color32{0xff, 0xcc, 0xff, 0xff}));    // 0xffffccff
  EXPECT_EQ(p[36], (Color32{0xff, 0, 0, 0xff}));         // 0xff0000ff
  EXPECT_EQ(p[37], (Color32{0xcc, 0xff, 0xff, 0xff}));   // 0xffffffcc
  EXPECT_EQ(p[215], (Color32{0, 0, 0x33, 0xff}));        // 0xff330000
  EXPECT_EQ(p[216], (Color32{0xee, 0, 0, 0xff}));        // 0xff0000ee
  EXPECT_EQ(p[226], (Color32{0, 0xee, 0, 0xff}));        // 0xff00ee00
  EXPECT_EQ(p[236], (Color32{0, 0, 0xee, 0xff}));        // 0xffee0000
  EXPECT_EQ(p[255], (Color32{0x11, 0x11, 0x11, 0xff}));  // 0xff111111
}

TEST(VoxFile, EveryTruncationOfARealFileFailsCleanly) {
  SKIP_WITHOUT_SAMPLES();
  const Bytes full = ReadAll(kAssets + "deer.vox");
  ASSERT_GT(full.size(), 100u);
  // Starts with an empty buffer and stops one byte short of the whole file, the only length that
  // should parse.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    LogCapture cap;
    // A copy of exactly `cut` bytes, so a read past it is caught by the sanitizers.
    Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(VoxFile::Parse(part, "deer.vox")) << "cut at " << cut;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "VoxFile deer.vox: ")) << "cut at " << cut;
  }
}

TEST(VoxFile, DamagedFilesAnswerAnErrorNamingTheFault) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* expected;
  };
  // Starts from a new valid file each time, so a row holds just one fault. Offset 16 is the length
  // of MAIN's children, 24 the content length of SIZE, 32 and 36 the model's x and y size, and 56
  // the voxel count.
  auto patched = [](std::size_t at, std::uint32_t v) {
    Bytes b = SmallModel();
    PutAt(b, at, v);
    return b;
  };
  // For faults of a single byte: 60 is the first voxel's x, where 2 is one past a model of width
  // 2, and 63 is its colour index.
  auto byteSet = [](std::size_t at, std::uint8_t v) {
    Bytes b = SmallModel();
    b[at] = v;
    return b;
  };
  // The lengths near 2^32 matter because adding an offset or multiplying by four in 32 bits would
  // wrap to a small number and pass a simple bounds check.
  const Case cases[] = {
      {"empty", {}, "no \"VOX \" header"},
      {"wrong magic", byteSet(0, 'B'), "no \"VOX \" header"},
      {"first chunk not MAIN", byteSet(8, 'X'), "not MAIN"},
      {"MAIN children longer than the file", patched(16, 100000), "MAIN chunk runs past the end"},
      {"MAIN children length near 2^32", patched(16, 0xFFFFFFF0u), "MAIN chunk runs past the end"},
      {"child content longer than MAIN", patched(24, 5000), "runs past its parent"},
      {"size zero", patched(32, 0), "model size 0"},
      {"size above 256", patched(36, 1000), "model size 1000"},
      {"voxel count beyond the chunk", patched(56, 3), "exceeds the chunk length"},
      {"voxel count near 2^32", patched(56, 0xFFFFFFFFu), "exceeds the chunk length"},
      {"voxel outside its model", byteSet(60, 2), "lies outside its model"},
      {"colour index 0", byteSet(63, 0), "colour index 0"},
      {"XYZI without SIZE", File({Xyzi({{0, 0, 0, 1}})}), "without a SIZE"},
      {"SIZE without XYZI", File({Size(1, 1, 1)}), "SIZE chunk without its XYZI"},
      {"two SIZE in a row", File({Size(1, 1, 1), Size(1, 1, 1), Xyzi({{0, 0, 0, 1}})}), "SIZE chunk without its XYZI"},
      {"short SIZE", File({Chunk("SIZE", Bytes(8, 1)), Xyzi({{0, 0, 0, 1}})}), "shorter than 12"},
      {"short XYZI", File({Size(1, 1, 1), Chunk("XYZI", Bytes(2, 0))}), "shorter than its count"},
      {"short RGBA", File({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}}), Chunk("RGBA", Bytes(100, 0))}), "RGBA chunk shorter"},
      {"no model", File({Rgba(1)}), "holds no model"},
  };
  for (const Case& c : cases) {
    LogCapture cap;
    EXPECT_FALSE(VoxFile::Parse(c.bytes, "damaged.vox")) << c.what;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "VoxFile damaged.vox: ")) << c.what;
    // The message takes the last log text only if there is one, as back() on an empty list is
    // undefined.
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.expected))
        << c.what << ": " << (cap.Texts().empty() ? "no log" : cap.Texts().back());
  }
}

// A file that cannot be opened is reported like a damaged one, with an empty result and a logged
// error, and not by an exception.
TEST(VoxFile, AMissingFileIsAnError) {
  LogCapture cap;
  EXPECT_FALSE(VoxFile::Load("/nonexistent/model.vox"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "cannot open"));
}
