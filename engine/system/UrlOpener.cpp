/*
 * Checks links and hands the accepted ones to the opener that the current runtime holds. OpenURL
 * shortens the link for the log, tests it with IsOpenableUrl and only then calls the opener. The
 * desktop opener starts a process for the link without waiting for it, and keeps the process id
 * until a later Open, WaitAll or the destructor collects it.
 */
#include "engine/system/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/system/SystemSources.h"

extern char** environ;

namespace engine {

bool IsOpenableUrl(const std::string& url) {
  if (url.empty() || url.size() > 8192) return false;
  // As unsigned char, the bytes of UTF-8 text stay at 0x80 and above; as negative values they
  // would count as below 0x20.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
         lower.rfind("mailto:", 0) == 0;
}

bool Application::OpenURL(const std::string& url) {
  // The query stays out of the log: a support mail carries the player's id in its body.
  const size_t query = url.find('?');
  const std::string shown =
      query == std::string::npos ? url.substr(0, 200) : url.substr(0, std::min<size_t>(query, 200)) + "?...";
  if (!IsOpenableUrl(url)) {
    Log::Error("Application.OpenURL: refused '" + shown + "': only http, https and mailto links are opened");
    return false;
  }
  Log::Info("Application.OpenURL " + shown);
  SystemSources* s = SystemSources::Find();
  if (!s || !s->urlOpener) return false;
  return s->urlOpener->Open(url);
}

void Application::UseUrlOpener(std::shared_ptr<UrlOpener> opener) {
  SystemSources::Get().urlOpener = opener ? std::move(opener) : std::make_shared<DesktopUrlOpener>();
}

DesktopUrlOpener::~DesktopUrlOpener() { Reap(); }

void DesktopUrlOpener::Reap() {
  // With WNOHANG, 0 means the child still runs; its pid (ended) or -1 (error) drops the entry.
  std::erase_if(children_, [](int pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

void DesktopUrlOpener::WaitAll() {
  for (int pid : children_) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

bool DesktopUrlOpener::Open(const std::string& url) {
  Reap();
  // The link is one argument of its own: no shell sees it.
  std::string program = program_;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the message is built from err and not from
  // errno.
  int err = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    Log::Error("Application.OpenURL: cannot start " + program_ + ": " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace engine
