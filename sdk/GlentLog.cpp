/*
 * Filters messages by one shared level and an on/off flag, then adds time and tag and hands them
 * to the engine's log; both settings are atomics, so they can change while other threads log.
 */
#include "sdk/GlentLog.h"

#include <atomic>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "core/kit/TimeUtil.h"

namespace Glentary {

namespace {
std::atomic<GlentLogLevel> logLevel{GlentLogLevel::WARNING};
std::atomic<bool> enabled{true};
}  // namespace

void GlentLog::Initialize(GlentLogLevel level) {
  logLevel = level;
  // Setting a level also undoes an earlier DisableLogs.
  EnableLogs();
}

GlentLogLevel GlentLog::level() { return logLevel; }
void GlentLog::EnableLogs() { enabled = true; }
void GlentLog::DisableLogs() { enabled = false; }
bool GlentLog::IsLogsEnabled() { return enabled; }

std::string GlentLog::Line(std::string_view tag, std::string_view message) {
  const Korvane::LocalDateTime t =
      Korvane::TimeUtil::DateTimeFromTimestampS(Korvane::TimeUtil::GetNowTimestampS());
  // Hours stay unpadded, minutes and seconds take two digits: 9:05:02.
  const std::string when =
      engine::Format("{0}/{1}/{2} {3}:{4:D2}:{5:D2}", t.month, t.day, t.year, t.hour, t.minute, t.second);
  return engine::Format("{0} - {1}/{2}: {3}", when, TAG, tag, message);
}

void GlentLog::Log(std::string_view tag, std::string_view message) {
  // The comparison is strict: at WARNING, 1 > 1 fails, so this prints at DEBUG alone. A dropped
  // message costs no formatting, as Line runs after the check.
  if (enabled && logLevel > GlentLogLevel::WARNING) engine::Log::Info(Line(tag, message));
}

void GlentLog::LogW(std::string_view tag, std::string_view message) {
  if (enabled && logLevel > GlentLogLevel::ERROR) engine::Log::Warning(Line(tag, message));
}

void GlentLog::LogE(std::string_view tag, std::string_view message) {
  // The level is not asked, but DisableLogs silences errors too.
  if (enabled) engine::Log::Error(Line(tag, message));
}

}  // namespace Glentary
