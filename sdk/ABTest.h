#pragma once
// The SDK bridge's A/B object: remote parameters by name and diversion triggers. Until the
// Java bridge is in place it answers from values set on it, and the default otherwise.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Velmo {

class ABTest {
 public:
  static ABTest& Instance();

  // The remote text of a parameter, or exactly the default when none is set.
  std::string GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const;
  void triggerDiversion(std::string_view name);

  void SetRemoteValue(std::string_view paramName, std::string value);
  void ClearRemoteValues();
  const std::vector<std::string>& TriggeredDiversions() const { return triggered_; }
  void ClearTriggeredDiversions() { triggered_.clear(); }

 private:
  std::map<std::string, std::string, std::less<>> remote_;
  std::vector<std::string> triggered_;
};

}  // namespace Velmo
