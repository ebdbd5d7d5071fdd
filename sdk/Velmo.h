#pragma once
// Root of the bridge to the publisher's Android SDK, made once per run at its first use, on
// the main thread. It owns the three bridge objects through which all SDK traffic passes, and
// the main-thread dispatcher that brings the SDK's answers back. No call here catches: a Java
// failure reaches the caller.
#include <memory>
#include "engine/core/MainThreadDispatcher.h"
#include "engine/java/AndroidJavaClass.h"
#include "sdk/ABTest.h"
#include "sdk/Ads.h"
#include "sdk/Usage.h"

namespace Velmo {

class Velmo {
 public:
  static constexpr const char* kCoreClass = "com.wenfold.business.DastraCore";

  // The current run's root (the runtime's, so each test starts afresh).
  static Velmo& Instance();
  static const engine::AndroidJavaClass& getNativeCore() { return Instance().dastra_; }

  ::Velmo::Usage& Usage() { return *usage_; }
  ::Velmo::Ads& Ads() { return *ads_; }
  ::Velmo::ABTest& ABTest() { return *abtest_; }
  // Where the SDK's answers are queued for the main thread.
  const std::shared_ptr<engine::MainThreadDispatcher>& dispatcher() const { return dispatcher_; }

  explicit Velmo(engine::AndroidJavaClass dastra);

 private:
  engine::AndroidJavaClass dastra_;
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
  std::unique_ptr<::Velmo::Usage> usage_;
  std::unique_ptr<::Velmo::Ads> ads_;
  std::unique_ptr<::Velmo::ABTest> abtest_;
};

}  // namespace Velmo
