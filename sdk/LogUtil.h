#pragma once
// The SDK bridge's static logger over one QueuedFileLogger made at first use, whose folder is
// the player's data folder. File writing stays off unless switched on. tamber::LogUtil is a
// second, independent one of the same kind (nothing in the game uses it).
#include <filesystem>
#include <string_view>

#include "sdk/QueuedFileLogger.h"

namespace Velmo {

class LogUtil {
 public:
  LogUtil() = delete;
  static constexpr std::int64_t MAXSIZE = QueuedFileLogger::MAXSIZE;

  static void LogInfo(std::string_view tag, std::string_view msg) { Get().LogInfo(tag, msg); }
  static void LogWarn(std::string_view tag, std::string_view msg) { Get().LogWarn(tag, msg); }
  static void LogError(std::string_view tag, std::string_view msg) { Get().LogError(tag, msg); }
  static void EnableLogWriter(bool flag) { Get().EnableLogWriter(flag); }
  static void EnableLog(bool flag) { Get().EnableLog(flag); }
  static void EnableDebug(bool flag) { Get().EnableDebug(flag); }
  static void ExitThread() { Get().ExitThread(); }
  // The log folder: the application's persistent data folder.
  static std::filesystem::path GetFilePath();
  // Makes the logger now (the bridge root does, on the main thread).
  static void Init() { Get(); }

 private:
  static QueuedFileLogger& Get();
};

}  // namespace Velmo

namespace tamber {

class LogUtil {
 public:
  LogUtil() = delete;
  static void LogInfo(std::string_view tag, std::string_view msg) { Get().LogInfo(tag, msg); }
  static void LogWarn(std::string_view tag, std::string_view msg) { Get().LogWarn(tag, msg); }
  static void LogError(std::string_view tag, std::string_view msg) { Get().LogError(tag, msg); }
  static void EnableLogWriter(bool flag) { Get().EnableLogWriter(flag); }
  static void EnableLog(bool flag) { Get().EnableLog(flag); }
  static void EnableDebug(bool flag) { Get().EnableDebug(flag); }
  static void ExitThread() { Get().ExitThread(); }
  static std::filesystem::path GetFilePath() { return Velmo::LogUtil::GetFilePath(); }

 private:
  static Velmo::QueuedFileLogger& Get();
};

}  // namespace tamber
