/*
 * Passes a message, as one LogEntry, to the optional console echo and then to the sinks in the
 * order they were added. One mutex guards the shared state and stays held while sinks run, so
 * messages from different threads do not mix. It is not recursive, so a sink must not log, nor add
 * or remove sinks.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool echo = false;
};

// Built on first use, so static initialisers in other source files can already log.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Exception(std::string_view type, std::string_view message) {
  std::string text(type);
  text += ": ";
  text += message;
  Write(LogLevel::Exception, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  LogEntry entry{level, std::string(text)};
  if (s.echo) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "[%s] %s\n", LevelName(level), entry.text.c_str());
    std::fflush(out);
  }
  for (auto& [id, sink] : s.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

// Once this returns the sink is not running and will not be called again, since calls happen under
// the same lock.
void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetEcho(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

}  // namespace engine
