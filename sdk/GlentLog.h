#pragma once
// The second facade's levelled log: lines "{time} - Glent/{tag}: {message}", printed by level.
#include <string>
#include <string_view>

namespace Glentary {

enum class GlentLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

class GlentLog {
 public:
  GlentLog() = delete;
  static constexpr const char* TAG = "Glent";

  static void Initialize(GlentLogLevel level);
  static GlentLogLevel level();
  // Information above WARNING, warnings above ERROR, errors at any level.
  static void Log(std::string_view tag, std::string_view message);
  static void LogW(std::string_view tag, std::string_view message);
  static void LogE(std::string_view tag, std::string_view message);
  static void EnableLogs();
  static void DisableLogs();
  static bool IsLogsEnabled();
  static std::string Line(std::string_view tag, std::string_view message);
};

}  // namespace Glentary
