/*
 * Sends notices to the Android activity and records the launch advert results it sends back.
 * Outgoing calls share Notify, which logs failures instead of passing them on; incoming messages
 * only set flags for others to read.
 */
#include "ads/AndroidCallHelper.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/java/AndroidJavaClass.h"

engine::AndroidJavaObject& AndroidCallHelper::Activity() {
  // Runs inside the try of Notify, so a failed fetch is logged, and as the handle is then still
  // null the next notice tries again.
  if (ajo_.isNull()) ajo_ = engine::AndroidJavaClass(kPlayerClass).GetStatic<engine::AndroidJavaObject>("currentActivity");
  return ajo_;
}

void AndroidCallHelper::Notify(const char* operation, const char* javaMethod) {
  engine::Log::Info(std::string("AndroidCallHelper.") + operation + "()");
  try {
    Activity().Call(javaMethod);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AndroidCallHelper.") + operation + "() err " + e.what());
  }
}

void AndroidCallHelper::NotifyEnterHomePage_U2A() { Notify("NotifyEnterHomePage_U2A", "onMolvarEnterHomePage"); }

void AndroidCallHelper::NotifyClickUserAgreement_U2A() {
  Notify("NotifyClickUserAgreement_U2A", "onMolvarClickUserAgreement");
}

void AndroidCallHelper::LaunchAdLoadFinish_A2U(const std::string& result) {
  engine::Log::Info("AndroidCallHelper.LaunchAdLoadFinish_A2U() result: " + result);
  // Says only that an answer has arrived. Until it is set, a false mLaunchAdLoadSuccess means not
  // yet known, not failed.
  mLaunchAdLoadFinish = true;
  mLaunchAdLoadSuccess = result == "1";
}

void AndroidCallHelper::LaunchAdShowFinish_A2U(const std::string& result) {
  engine::Log::Info("AndroidCallHelper.LaunchAdShowFinish_A2U() result: " + result);
  mLaunchAdShowFinish = true;
  mLaunchAdShowSuccess = result == "1";
}
