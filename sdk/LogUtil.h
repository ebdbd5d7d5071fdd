#pragma once
// The SDK bridge's static logger over one QueuedFileLogger made at first use, whose folder is
// the player's data folder. File writing stays off unless switched on. tamber::LogUtil is a
// second, independent one of the same kind (nothing in the game uses it).
#include <filesystem>
#include <string_view>

#include "sdk/QueuedFileLogger.h"

namespace Velmo {

// The static operations of a logger class; `Owner::Get()` makes its one logger.
template <class Owner>
class StaticLogger {
 public:
  static constexpr std::int64_t MAXSIZE = QueuedFileLogger::MAXSIZE;
  static void LogInfo(std::string_view tag, std::string_view msg) { Owner::Get().LogInfo(tag, msg); }
  static void LogWarn(std::string_view tag, std::string_view msg) { Owner::Get().LogWarn(tag, msg); }
  static void LogError(std::string_view tag, std::string_view msg) { Owner::Get().LogError(tag, msg); }
  static void EnableLogWriter(bool flag) { Owner::Get().EnableLogWriter(flag); }
  static void EnableLog(bool flag) { Owner::Get().EnableLog(flag); }
  static void EnableDebug(bool flag) { Owner::Get().EnableDebug(flag); }
  static void ExitThread() { Owner::Get().ExitThread(); }
  // The log folder: the application's persistent data folder.
  static std::filesystem::path GetFilePath();
  // Makes the logger now (the bridge root does, on the main thread).
  static void Init() { Owner::Get(); }
};

class LogUtil : public StaticLogger<LogUtil> {
 private:
  friend class StaticLogger<LogUtil>;
  static QueuedFileLogger& Get();
};

}  // namespace Velmo

namespace tamber {

class LogUtil : public Velmo::StaticLogger<LogUtil> {
 private:
  friend class Velmo::StaticLogger<LogUtil>;
  static Velmo::QueuedFileLogger& Get();
};

}  // namespace tamber
