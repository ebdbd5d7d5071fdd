#pragma once
// Levelled log: the game's messages go through here to every registered sink.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // A caught exception: its type and message, as one entry.
  static void Exception(std::string_view type, std::string_view message);
  static void Write(LogLevel level, std::string_view text);

  // Sinks are called under a lock, from whichever thread logs.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Standard output echo (the executable turns it on; tests keep it off).
  static void SetEcho(bool on);

  static const char* LevelName(LogLevel level);
};

}  // namespace engine
