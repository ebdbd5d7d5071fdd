#pragma once
// What the system says about the machine: its model name and its operating system.
#include <string>

namespace engine {

class SystemInfo {
 public:
  static std::string deviceModel();
  static std::string operatingSystem();
};

}  // namespace engine
