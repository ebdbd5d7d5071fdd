/*
 * Formats log lines on the calling thread and writes them to dated files on a background thread.
 * Write queues a line and wakes WriteMsg, which sleeps until there is work and then has WritePass
 * drain the queue, rolling the file over when it grows too large. mutex_ guards the queue, flag_
 * and writing_; wake_ signals the writer and drained_ signals WaitIdle. Destruction ends the loop
 * through ExitThread and joins the thread.
 */
#include "sdk/QueuedFileLogger.h"

#include <time.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <system_error>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Velmo {

namespace fs = std::filesystem;

QueuedFileLogger::QueuedFileLogger(fs::path folder, TimeSource time) : folder_(std::move(folder)), time_(std::move(time)) {
  if (enableLog_) {
    engine::Log::Info("FilePath: " + folder_.string());
    engine::Log::Info(folder_.string() + "/");
  }
  // Started in the body, when every member is already initialised, because WriteMsg uses the
  // mutex, queue and flags at once.
  writeThread_ = std::thread([this] { WriteMsg(); });
}

QueuedFileLogger::~QueuedFileLogger() {
  ExitThread();
  if (writeThread_.joinable()) writeThread_.join();
}

std::int64_t QueuedFileLogger::NowMs() const {
  if (time_.nowMs) return time_.nowMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

struct LocalParts {
  int year, month, day, hour, minute, second;
};

LocalParts Local(std::int64_t unixMs, const std::function<std::int32_t(std::int64_t)>& offset) {
  // Rounds down for times before 1970 too, where plain division would round toward zero: -1 ms
  // gives -1 s, -1000 gives -1 and -1001 gives -2.
  std::int64_t seconds = unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
  tm parts{};
  if (offset) {
    const time_t shifted = static_cast<time_t>(seconds + offset(seconds));
    gmtime_r(&shifted, &parts);
  } else {
    const time_t t = static_cast<time_t>(seconds);
    localtime_r(&t, &parts);
  }
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace

fs::path QueuedFileLogger::FileFor(std::int64_t unixMs) const {
  const LocalParts t = Local(unixMs, time_.utcOffset);
  return folder_ / (engine::Format("{0:D4}-{1:D2}-{2:D2}", t.year, t.month, t.day) + kFileSuffix);
}

std::string QueuedFileLogger::Line(char level, std::string_view tag, std::string_view msg) const {
  const LocalParts t = Local(NowMs(), time_.utcOffset);
  // Seconds in two digits, no fraction.
  const std::string when = engine::Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", t.year, t.month, t.day,
                                          t.hour, t.minute, t.second);
  return engine::Format("{0} {1}/{2}: {3}", when, std::string(1, level), tag, msg);
}

void QueuedFileLogger::Write(char level, std::string_view tag, std::string_view msg) {
  // The time is stamped here, while WritePass picks the file later by its own clock reading, so a
  // line from just before midnight can land in the next day's file.
  const std::string line = Line(level, tag, msg);
  if (enableLog2File_) {
    {
      std::lock_guard lock(mutex_);
      msgQueue_.push_back(line);
    }
    wake_.notify_one();
  }
  // Errors need only enableLog_; the other levels need debug_ as well.
  const bool shown = level == 'E' ? enableLog_.load() : enableLog_ && debug_;
  if (shown) engine::Log::Info(line);
}

void QueuedFileLogger::EnableLogWriter(bool on) {
  enableLog2File_ = on;
  wake_.notify_one();
}

void QueuedFileLogger::ExitThread() {
  {
    std::lock_guard lock(mutex_);
    flag_ = false;
  }
  wake_.notify_one();
}

void QueuedFileLogger::WaitIdle() {
  std::unique_lock lock(mutex_);
  // writing_ covers the moment when the queue is already empty but the last line is still being
  // written. With file writing off, queued lines do not hold the caller up.
  drained_.wait(lock, [this] { return (msgQueue_.empty() || !enableLog2File_) && !writing_ && autoResetEventFlag_; });
}

void QueuedFileLogger::WriteMsg() {
  std::unique_lock lock(mutex_);
  for (;;) {
    autoResetEventFlag_ = true;
    drained_.notify_all();
    // A predicate wait: a line queued at any moment is seen, never left for the next one.
    wake_.wait(lock, [this] { return !flag_ || (enableLog2File_ && !msgQueue_.empty()); });
    autoResetEventFlag_ = false;
    if (enableLog2File_ && !msgQueue_.empty()) WritePass(lock);
    // After ExitThread the loop goes on until the queue is empty, unless file writing is off, in
    // which case leftover lines stay unwritten.
    if (!flag_ && (msgQueue_.empty() || !enableLog2File_)) break;
  }
  autoResetEventFlag_ = true;
  drained_.notify_all();
}

// Enters and leaves with the lock held but releases it for the file work, so callers can queue
// lines during slow disk writes; those lines join the same pass.
void QueuedFileLogger::WritePass(std::unique_lock<std::mutex>& lock) {
  writing_ = true;
  const fs::path file = FileFor(NowMs());  // the day's file holds for the whole pass
  lock.unlock();
  try {
    fs::create_directories(folder_);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("cannot open " + file.string());
    for (;;) {
      std::string line;
      {
        std::lock_guard take(mutex_);
        if (msgQueue_.empty()) break;
        line = std::move(msgQueue_.front());
        msgQueue_.pop_front();
      }
      out << line << '\n';
      out.flush();  // the size on disk is then exact
      if (!out) throw std::runtime_error("cannot write " + file.string());
      // Sizes are truncated KB, so 5120 does not roll over yet and 5121 (5,243,904 bytes) does.
      if (GetFileSize(file) > MAXSIZE) {
        out.close();
        CopyToBak(file);
        std::ofstream(file, std::ios::trunc | std::ios::binary).close();
        out.open(file, std::ios::app | std::ios::binary);
        if (!out) throw std::runtime_error("cannot reopen " + file.string());
      }
    }
  } catch (const std::exception& e) {
    // The queued lines are dropped rather than kept growing while the file cannot be written.
    engine::Log::Error(std::string("LogUtil: the log file could not be written: ") + e.what());
    std::lock_guard drop(mutex_);
    msgQueue_.clear();
  }
  lock.lock();
  writing_ = false;
}

std::int64_t QueuedFileLogger::GetFileSize(const fs::path& file) {
  std::error_code error;
  const auto bytes = fs::file_size(file, error);
  return error ? 0 : static_cast<std::int64_t>(bytes / 1024);
}

fs::path QueuedFileLogger::CopyToBak(const fs::path& file) {
  // The first gap is used: with .1.BAK and .3.BAK present, the copy becomes .2.BAK.
  for (int n = 1;; ++n) {
    fs::path backup = file;
    backup += "." + std::to_string(n) + ".BAK";
    if (fs::exists(backup)) continue;
    fs::copy_file(file, backup);
    return backup;
  }
}

}  // namespace Velmo
