/*
 * Checks that a file is replaced whole or left alone, that failures are reported by return value
 * and log, and that damaged files are kept under new names. Each test works in its own temporary
 * folder and lists its entries where stray files matter. The log capture is created before the
 * calls whose messages it must see.
 */
#include <gtest/gtest.h>

#include "engine/storage/AtomicFile.h"
#include "engine/testing/LogCapture.h"
#include "storage_temp_folder.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempFolder;

TEST(AtomicFile, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  TempFolder dir;
  const auto path = dir.Path() / "data.json";
  ASSERT_TRUE(AtomicFile::Write(path, "first"));
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "sec".
  ASSERT_TRUE(AtomicFile::Write(path, std::string("sec\0ond", 7)));

  EXPECT_EQ(AtomicFile::Read(path), std::string("sec\0ond", 7));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.json"});
}

TEST(AtomicFile, WriteCreatesMissingFolders) {
  TempFolder dir;
  const auto path = dir.Path() / "a" / "b" / "prefs.json";
  ASSERT_TRUE(AtomicFile::Write(path, ""));
  // An empty file reads as an empty string, which is distinct from the nullopt given for a missing
  // one.
  EXPECT_EQ(AtomicFile::Read(path), "");
}

TEST(AtomicFile, FailedWriteIsLoggedAndKeepsNoTemporaryFile) {
  TempFolder dir;
  LogCapture cap;
  // The target is a folder, so the final rename fails after the data was written.
  std::filesystem::create_directory(dir.Path() / "taken");
  EXPECT_FALSE(AtomicFile::Write(dir.Path() / "taken", "x"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Could not write"));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});

  // A folder that cannot be made.
  dir.WriteText("plain", "x");
  EXPECT_FALSE(AtomicFile::Write(dir.Path() / "plain" / "f.json", "x"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "create folder"));
}

TEST(AtomicFile, ReadAnswersNothingForMissingOrUnreadablePaths) {
  TempFolder dir;
  LogCapture cap;
  EXPECT_EQ(AtomicFile::Read(dir.Path() / "missing"), std::nullopt);
  // A missing file is a normal answer and logs no error, unlike the folder read below.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);

  EXPECT_EQ(AtomicFile::Read(dir.Path()), std::nullopt);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Could not read"));
}

TEST(AtomicFile, MoveAsideKeepsEveryDamagedCopy) {
  TempFolder dir;
  LogCapture cap;
  dir.WriteText("save.es3", "one");
  const auto first = AtomicFile::MoveAside(dir.Path() / "save.es3", "not valid JSON");
  // The same name is damaged twice, so the second move must pick another target or the first
  // backup would be lost.
  dir.WriteText("save.es3", "two");
  const auto second = AtomicFile::MoveAside(dir.Path() / "save.es3", "not valid JSON");

  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.filename().string().rfind("save.es3.damaged-", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "save.es3"));
  EXPECT_EQ(dir.ReadText(first.filename().string()), "one");
  EXPECT_EQ(dir.ReadText(second.filename().string()), "two");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "not valid JSON"));
}

}  // namespace
}  // namespace engine
