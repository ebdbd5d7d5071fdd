#pragma once
// Opens web and mail links outside the game. The desktop hands the link to xdg-open (one
// argument, no shell); tests put a recorder in.

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when it could not be handed over.
  virtual bool Open(const std::string& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
 public:
  // `program` is looked up on PATH.
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~DesktopUrlOpener() override;
  bool Open(const std::string& url) override;
  // Blocks until every started opener has exited (tests).
  void WaitAll();

 private:
  void Reap();
  std::string program_;
  std::vector<int> children_;  // opener processes not yet collected
};

// Keeps every link it is given, for tests and headless runs.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Only http, https and mailto links leave the game; anything else (files, other schemes,
// text with control characters) is refused.
bool IsOpenableUrl(const std::string& url);

}  // namespace engine
