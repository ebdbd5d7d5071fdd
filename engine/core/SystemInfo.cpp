/*
 * Builds both strings from the fields uname fills in, or gives "unknown" when that call fails.
 */
#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>

namespace engine {

std::string SystemInfo::deviceModel() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.machine) + " desktop";
}

std::string SystemInfo::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

}  // namespace engine
