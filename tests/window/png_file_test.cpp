/*
 * Saves small pictures through PngFile and loads them back, then gives it damaged, missing and
 * mismatched input and expects a false result with an error in the log, not a crash. Both tests
 * work in one temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WindowFixture.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {
// The static makes the folder on the first call and keeps it for the whole process.
std::filesystem::path TempDir() {
  static const std::filesystem::path dir = TestTempDir("png_test");
  return dir;
}
}  // namespace

TEST(PngFileTest, RoundTripKeepsEveryPixelAndRowOrder) {
  // 3x2: rows from the top, with translucent pixels.
  std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                    10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 255};
  std::string path = (TempDir() / "tiny.png").string();
  ASSERT_TRUE(PngFile::Save(path, rgba, 3, 2));
  auto image = PngFile::Load(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->pixels, rgba);
  EXPECT_EQ(image->path, path);
}

TEST(PngFileTest, DamagedMissingAndMismatchedFilesAreLoggedNotFatal) {
  engine::testing::LogCapture log;
  std::string damaged = (TempDir() / "damaged.png").string();
  {
    // The inner block closes the stream, so the bytes are on disk before Load opens the file.
    std::ofstream out(damaged, std::ios::binary);
    out << "\x89PNG\r\n\x1a\n this is not really an image";
  }
  EXPECT_FALSE(PngFile::Load(damaged));
  EXPECT_FALSE(PngFile::Load((TempDir() / "missing.png").string()));
  // Counted before the saves below can add errors of their own.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PngFile: cannot read"));

  // A 2x2 RGBA picture needs 16 bytes, so 5 are refused.
  EXPECT_FALSE(PngFile::Save((TempDir() / "short.png").string(), std::vector<std::uint8_t>(5), 2, 2));
  EXPECT_FALSE(PngFile::Save((TempDir() / "empty.png").string(), {}, 0, 0));
  EXPECT_FALSE(std::filesystem::exists(TempDir() / "short.png"));
  EXPECT_FALSE(PngFile::Save((TempDir() / "no" / "such" / "dir.png").string(),
                             std::vector<std::uint8_t>(16), 2, 2));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
}
