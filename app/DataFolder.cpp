/*
 * Creates the folder with its missing parents, then writes and deletes a small probe file, since a
 * folder that exists may still refuse writes.
 */
#include "app/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace app {

bool PrepareDataFolder(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  const fs::path probe = fs::path(folder) / ".giants-write-check";
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "ok";
    // Forces the buffered text out, so a write error shows in the stream state tested next.
    out.flush();
    if (!out) {
      error = std::strerror(errno);
      fs::remove(probe, ec);
      return false;
    }
  }
  fs::remove(probe, ec);
  return true;
}

}  // namespace app
