#pragma once
// The SDK bridge's A/B object: remote parameters by name and diversion triggers, asked of the
// SDK's A/B manager through the Java bridge. Values set in-process answer first, so the game's
// own tests can pose any remote configuration.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/AndroidJavaObject.h"

namespace Velmo {

class ABTest {
 public:
  static constexpr const char* kServiceClass = "com.wenfold.business.dastra";

  static ABTest& Instance();

  // The remote text of a parameter, or exactly the default when none is set (also when the
  // SDK cannot be reached: logged).
  std::string GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const;
  void triggerDiversion(std::string_view name);

  void SetRemoteValue(std::string_view paramName, std::string value);
  void ClearRemoteValues();
  // Every diversion asked for in this process, in order.
  const std::vector<std::string>& TriggeredDiversions() const { return triggered_; }
  void ClearTriggeredDiversions() { triggered_.clear(); }

 private:
  // The A/B manager of the current runtime's SDK; null (logged) when there is none.
  static engine::AndroidJavaObject Manager();

  std::map<std::string, std::string, std::less<>> remote_;
  std::vector<std::string> triggered_;
};

}  // namespace Velmo
