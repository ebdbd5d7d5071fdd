#pragma once
// The SDK's A/B side: remote parameters by name and diversions.
#include <string>
#include "engine/java/AndroidJavaObject.h"

namespace Velmo {

class ABTest {
 public:
  ABTest();
  // The remote value, or exactly defaultValue when the SDK has none.
  std::string GetParamStringValue(const std::string& paramName, const std::string& defaultValue) const;
  void triggerDiversion(const std::string& diversion) const;

 private:
  engine::AndroidJavaObject mABTestManager;
};

}  // namespace Velmo
