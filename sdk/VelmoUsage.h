#pragma once
// The SDK's usage side: records and the user token.
#include <string>
#include "engine/java/AndroidJavaClass.h"
#include "engine/java/AndroidJavaObject.h"

namespace Velmo {

class Usage {
 public:
  explicit Usage(const engine::AndroidJavaClass& core);
  // The user token as the SDK answers it: empty until the SDK has activated the user.
  std::string getToken() const;
  void record(const std::string& path) const;

 private:
  const engine::AndroidJavaClass& core_;
  engine::AndroidJavaObject mUsageManager;
  engine::AndroidJavaObject mOstrelManager;
  engine::AndroidJavaObject mTokenManager;
};

}  // namespace Velmo
