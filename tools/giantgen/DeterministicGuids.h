#pragma once
// GUID texts that depend only on a seed text and a running count, so generated levels come out
// the same on every run.

#include <cstdint>
#include <string>

namespace giantgen {

class DeterministicGuids {
 public:
  explicit DeterministicGuids(const std::string& seed);
  // The next GUID in the lowercase 8-4-4-4-12 form (version 4 and variant bits set).
  std::string Next();

 private:
  std::uint64_t state_;
};

}  // namespace giantgen
