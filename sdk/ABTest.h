#pragma once
// The SDK bridge's A/B object: remote parameters by name and diversion triggers, asked of the
// SDK's A/B manager (fetched once, when the bridge root is made).

#include <string>
#include <string_view>

#include "engine/java/AndroidJavaObject.h"

namespace Velmo {

class ABTest {
 public:
  static constexpr const char* kServiceClass = "com.wenfold.business.dastra";

  ABTest();
  // The bridge root's A/B object (Velmo::Instance().ABTest()).
  static ABTest& Instance();

  bool BelongsToExperiment(std::string_view experimentName) const;
  std::string GetExperimentMark() const;
  bool GetParamBoolValue(std::string_view paramName, bool defaultValue) const;
  // The remote text of a parameter, or exactly the default when none is set. The game reads
  // its whole configuration through here, so a Java failure is logged and answers the default.
  std::string GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const;
  void triggerDiversion(std::string_view diversion) const;
  // Does nothing: the defaults live at each call site.
  void loadConfigurationWithDefaultParams(const std::string&) const {}

 private:
  engine::AndroidJavaObject mABTestManager;
};

}  // namespace Velmo
