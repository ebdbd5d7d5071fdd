#pragma once
// Collects every log entry written while it lives, for tests to assert on.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Texts() const;
  // True when some entry's text contains the fragment (optionally at one level).
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  // Entries whose text contains the fragment (optionally at one level).
  int Count(std::string_view fragment) const;
  int Count(LogLevel level, std::string_view fragment) const;
  void Clear();

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  int sink_ = 0;
};

}  // namespace engine::testing
