#pragma once
// The SDK bridge's logger: each line ("{time} {level}/{tag}: {message}", local time) goes to
// the engine log and, while file writing is on, through a queue to a writer thread that
// appends it to a daily file in its folder and rolls the file over past MAXSIZE KB, keeping
// numbered backups. Log calls come from any thread and only format and queue.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Velmo {

class QueuedFileLogger {
 public:
  static constexpr std::int64_t MAXSIZE = 5120;  // KB of 1024 bytes
  static constexpr const char* kFileSuffix = "-molvar.log";

  // The wall clock (Unix milliseconds) and the zone (offset from UTC in seconds at a moment);
  // empty members take the machine's own.
  struct TimeSource {
    std::function<std::int64_t()> nowMs;
    std::function<std::int32_t(std::int64_t)> utcOffset;
  };

  // Prints "FilePath: <folder>" and "<folder>/" when logging is on, then starts the writer.
  explicit QueuedFileLogger(std::filesystem::path folder, TimeSource time = {});
  // Ends the writer as ExitThread does and joins it.
  ~QueuedFileLogger();
  QueuedFileLogger(const QueuedFileLogger&) = delete;
  QueuedFileLogger& operator=(const QueuedFileLogger&) = delete;

  void LogInfo(std::string_view tag, std::string_view msg) { Write('I', tag, msg); }
  void LogWarn(std::string_view tag, std::string_view msg) { Write('W', tag, msg); }
  void LogError(std::string_view tag, std::string_view msg) { Write('E', tag, msg); }
  void EnableLogWriter(bool on);
  void EnableLog(bool on) { enableLog_ = on; }
  void EnableDebug(bool on) { debug_ = on; }
  // The writer writes what is queued, then ends; later lines are no longer written.
  void ExitThread();

  const std::filesystem::path& folder() const { return folder_; }
  // The day's file: "<folder>/yyyy-MM-dd-molvar.log" for the local date at `unixMs`.
  std::filesystem::path FileFor(std::int64_t unixMs) const;
  std::string Line(char level, std::string_view tag, std::string_view msg) const;
  // True while the writer waits with nothing to do.
  bool idle() const { return autoResetEventFlag_.load(); }
  // Blocks until the queue is written (tests).
  void WaitIdle();

  // KB on disk, truncated; 0 for a missing file.
  static std::int64_t GetFileSize(const std::filesystem::path& file);
  // Copies the file to the first free "<file>.<n>.BAK"; the file itself stays.
  static std::filesystem::path CopyToBak(const std::filesystem::path& file);

 private:
  void Write(char level, std::string_view tag, std::string_view msg);
  void WriteMsg();
  void WritePass(std::unique_lock<std::mutex>& lock);
  std::int64_t NowMs() const;

  std::filesystem::path folder_;
  TimeSource time_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::string> msgQueue_;
  std::atomic<bool> autoResetEventFlag_{false};
  std::atomic<bool> enableLog2File_{false};
  std::atomic<bool> enableLog_{true};
  std::atomic<bool> debug_{true};
  bool flag_ = true;  // the writer runs while true; guarded by mutex_
  bool writing_ = false;
  std::thread writeThread_;
};

}  // namespace Velmo
