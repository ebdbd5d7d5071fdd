#pragma once
// Root of the bridge to the publisher's Android SDK: made once at first use, it owns the
// usage and token bridge. No call here catches: a Java failure reaches the caller.
#include <memory>
#include "engine/java/AndroidJavaClass.h"
#include "sdk/VelmoUsage.h"

namespace Velmo {

class Velmo {
 public:
  static constexpr const char* kCoreClass = "com.wenfold.business.DastraCore";

  static Velmo& Instance();
  static const engine::AndroidJavaClass& getNativeCore() { return Instance().dastra_; }

  Usage& usage() { return usage_; }

 private:
  Velmo();
  engine::AndroidJavaClass dastra_;
  Usage usage_;
};

}  // namespace Velmo
