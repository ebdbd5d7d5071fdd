#include "ads/AndroidCallHelper.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/java/AndroidJavaClass.h"

engine::AndroidJavaObject& AndroidCallHelper::Activity() {
  if (activity_.isNull())
    activity_ = engine::AndroidJavaClass(kPlayerClass).GetStatic<engine::AndroidJavaObject>("currentActivity");
  return activity_;
}

void AndroidCallHelper::NotifyClickUserAgreement_U2A() {
  engine::Log::Info("AndroidCallHelper.NotifyClickUserAgreement_U2A()");
  try {
    Activity().Call("onMolvarClickUserAgreement");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AndroidCallHelper.NotifyClickUserAgreement_U2A() err ") + e.what());
  }
}
