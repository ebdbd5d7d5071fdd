#pragma once
// Records a usage event from alternating keys and values.

#include <string>
#include <vector>

namespace Korvane {

class TLog {
 public:
  TLog() = delete;

  // An odd number of parameters is logged and records nothing.
  static void Add(const std::string& path, const std::string& eventValue, const std::vector<std::string>& parameters);
};

}  // namespace Korvane
