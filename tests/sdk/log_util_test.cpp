// The SDK bridge's queued file logger: engine-log lines by level, and the writer thread's
// daily file with its roll-over and backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/storage_temp_folder.h"
#include "engine/testing/LogCapture.h"
#include "sdk/LogUtil.h"
#include "sdk/QueuedFileLogger.h"

namespace {

namespace fs = std::filesystem;
using Velmo::QueuedFileLogger;

// 2026-12-18 10:06:31 UTC, read in UTC.
constexpr std::int64_t kMorning = 1797588391000;

// Runs the logger on a temporary folder with a clock the test can move, then checks the engine log
// and the files left behind. A line can take two paths: to the engine log, switched by EnableLog,
// and to a daily file, switched by EnableLogWriter and written by a separate thread. Because of
// that thread, tests call WaitIdle() before they look at written files or move the clock past
// queued lines. ExitThread() is the other way to get the queue written, when the logger is to end.
struct LoggerTest : ::testing::Test {
  engine::testing::TempFolder folder;
  std::int64_t nowMs = kMorning;
  QueuedFileLogger::TimeSource Time() {
    // The first function reads nowMs at each call, so changing the field moves the clock of a
    // logger already running. The second gives a zone offset of 0, which keeps local dates equal
    // to UTC dates.
    return {[this] { return nowMs; }, [](std::int64_t) { return 0; }};
  }
  // Binary mode keeps the bytes as written. A missing file gives an empty string, so a search in
  // it fails as a normal test failure.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(LoggerTest, ByDefaultALineGoesToTheEngineLogOnly) {
  engine::testing::LogCapture log;
  {
    QueuedFileLogger logger(folder.Path(), Time());
    logger.LogInfo("Ads", "x");
    logger.WaitIdle();
    EXPECT_TRUE(logger.idle());
  }
  const auto texts = log.Texts();
  // Two lines come from creating the logger and one from LogInfo.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "FilePath: " + folder.Path().string());
  EXPECT_EQ(texts[1], folder.Path().string() + "/");
  EXPECT_EQ(texts[2], "2026-12-18 10:06:31 I/Ads: x");
  EXPECT_TRUE(fs::is_empty(folder.Path())) << "no file while file writing is off";
}

TEST_F(LoggerTest, DebugAndLogSwitchesSilenceTheirLevels) {
  QueuedFileLogger logger(folder.Path(), Time());
  // The capture begins after the logger is made, so the two path lines from its creation are not
  // among the texts.
  engine::testing::LogCapture log;
  // This switch silences info and warning lines but lets errors through; EnableLog(false) below
  // stops errors as well.
  logger.EnableDebug(false);
  logger.LogInfo("t", "info");
  logger.LogWarn("t", "warn");
  logger.LogError("t", "error");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"2026-12-18 10:06:31 E/t: error"});
  logger.EnableLog(false);
  logger.LogError("t", "error");
  EXPECT_EQ(log.Texts().size(), 1u);
}

TEST_F(LoggerTest, SecondsHaveTwoDigitsAndNoFraction) {
  QueuedFileLogger logger(folder.Path(), Time());
  // 10:06:31 minus 31 s plus 5.999 s. The fraction is cut, not rounded up to 06, and the second is
  // padded to "05".
  nowMs = kMorning - 31'000 + 5'999;  // 10:06:05.999
  EXPECT_EQ(logger.Line('W', "a", "b"), "2026-12-18 10:06:05 W/a: b");
}

TEST_F(LoggerTest, TheFileRollsOverPast5120KilobytesIntoTheFirstFreeBackup) {
  QueuedFileLogger logger(folder.Path(), Time());
  logger.EnableLog(false);
  logger.EnableLogWriter(true);
  const fs::path file = logger.FileFor(nowMs);
  EXPECT_EQ(file.filename(), "2026-12-18-molvar.log");
  fs::path existing = file;
  // Backup 2 exists while 1 does not, which tells the first free number apart from the one after
  // the highest.
  existing += ".2.BAK";
  std::ofstream(existing) << "older";
  // Each line is the prefix "2026-12-18 10:06:31 I/t: " (25 bytes), the message and '\n'.
  const size_t limit = 5121 * 1024;
  // 25 bytes of prefix and one for the newline make 26, so this line brings the file to 5,243,903
  // bytes. In whole kilobytes that is 5120, which is not past the limit.
  std::string filler(limit - 1 - 26, 'x');
  logger.LogInfo("t", filler);  // one byte short of 5121 KB: 5120 KB does not roll
  logger.WaitIdle();
  EXPECT_EQ(fs::file_size(file), limit - 1);
  logger.LogInfo("t", "");  // 26 more bytes
  logger.WaitIdle();
  fs::path first = file;
  first += ".1.BAK";
  ASSERT_TRUE(fs::exists(first)) << "the gap before 2 is filled first";
  // The size is tested after a line is written, so the line that crosses the limit ends up in the
  // backup, not in the new file.
  EXPECT_EQ(fs::file_size(first), limit - 1 + 26);
  EXPECT_EQ(fs::file_size(file), 0u) << "the file starts empty again";
  EXPECT_EQ(Read(existing), "older");
  EXPECT_EQ(QueuedFileLogger::CopyToBak(file).filename(), "2026-12-18-molvar.log.3.BAK");
}

TEST_F(LoggerTest, LinesWrittenAfterMidnightGoToTheNewDaysFile) {
  QueuedFileLogger logger(folder.Path(), Time());
  logger.EnableLog(false);
  logger.EnableLogWriter(true);
  logger.LogInfo("t", "before");
  // The first line must be in its file before the clock moves, because the writer works on its own
  // thread.
  logger.WaitIdle();
  // 10:06:31 plus 14 hours is 00:06:31 on the 19th.
  nowMs += 14 * 3600 * 1000;  // past midnight
  logger.LogInfo("t", "after");
  logger.WaitIdle();
  EXPECT_NE(Read(folder.Path() / "2026-12-18-molvar.log").find("before"), std::string::npos);
  EXPECT_NE(Read(folder.Path() / "2026-12-19-molvar.log").find("after"), std::string::npos);
}

TEST_F(LoggerTest, ExitThreadWritesWhatIsQueued) {
  {
    QueuedFileLogger logger(folder.Path(), Time());
    logger.EnableLog(false);
    logger.EnableLogWriter(true);
    // Nothing waits for the writer here, so lines may still be queued when ExitThread() is called;
    // it must write them before it stops.
    for (int i = 0; i < 200; ++i) logger.LogInfo("t", "line " + std::to_string(i));
    logger.ExitThread();
  }
  const std::string text = Read(folder.Path() / "2026-12-18-molvar.log");
  EXPECT_NE(text.find("line 0\n"), std::string::npos);
  EXPECT_NE(text.find("line 199\n"), std::string::npos);
}

TEST_F(LoggerTest, AFileThatCannotBeWrittenIsLoggedAndTheWriterGoesOn) {
  // A regular file in the folder's place makes every open below it fail, whatever rights the test
  // runs with.
  const fs::path blocked = folder.Path() / "not-a-folder";
  std::ofstream(blocked) << "a file where the folder should be";
  engine::testing::LogCapture log;
  QueuedFileLogger logger(blocked, Time());
  logger.EnableLog(false);
  logger.EnableLogWriter(true);
  logger.LogInfo("t", "lost");
  logger.WaitIdle();
  // The failure reaches the engine log even though EnableLog is off.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LogUtil: the log file could not be written"));
  logger.LogInfo("t", "still taken");
  // This wait can end only if the writer is still taking lines after the first failure.
  logger.WaitIdle();
  EXPECT_TRUE(logger.idle());
}

}  // namespace
