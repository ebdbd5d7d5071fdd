/*
 * Registers a log sink that appends entries to a list under a mutex, and answers queries from
 * copies of that list. The searches and counts go through Entries, so the lock is held while
 * copying and not while comparing.
 */
#include "engine/testing/LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() {
  // The sink captures the shared pointer rather than `this`, so the list and its mutex live as
  // long as the sink's function does, even past this object.
  sink_ = Log::AddSink([shared = shared_](const LogEntry& e) {
    std::lock_guard lock(shared->mutex);
    shared->entries.push_back(e);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->entries;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  for (const LogEntry& e : Entries()) texts.push_back(e.text);
  return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const LogEntry& e : Entries())
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogEntry& e : Entries())
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const LogEntry& e : Entries()) n += e.level == level;
  return n;
}

// An entry counts once however often the fragment occurs in it, and an empty fragment matches
// every entry.
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const LogEntry& e : Entries()) n += e.text.find(fragment) != std::string::npos;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const LogEntry& e : Entries()) n += e.level == level && e.text.find(fragment) != std::string::npos;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(shared_->mutex);
  shared_->entries.clear();
}

}  // namespace engine::testing
