#pragma once
// Calls between the game and its own Android activity; its scene object is named after the class.
#include <string>

#include "core/kit/MonoSingleton.h"
#include "engine/java/AndroidJavaObject.h"

class AndroidCallHelper : public Korvane::MonoSingleton<AndroidCallHelper> {
 public:
  static constexpr const char* kPlayerClass = "com.molvar.player.MolvarPlayer";

  void NotifyEnterHomePage_U2A();
  void NotifyClickUserAgreement_U2A();
  // Messages from the activity: "1" means success, anything else a failure.
  void LaunchAdLoadFinish_A2U(const std::string& result);
  void LaunchAdShowFinish_A2U(const std::string& result);
  std::string GetBindName() const { return "GameMain"; }

  bool LaunchAdLoadFinish() const { return mLaunchAdLoadFinish; }
  bool LaunchAdLoadSuccess() const { return mLaunchAdLoadSuccess; }
  bool LaunchAdShowFinish() const { return mLaunchAdShowFinish; }
  bool LaunchAdShowSuccess() const { return mLaunchAdShowSuccess; }

 private:
  void Notify(const char* operation, const char* javaMethod);
  // The activity is fetched once and kept.
  engine::AndroidJavaObject& Activity();
  engine::AndroidJavaObject ajo_;
  bool mLaunchAdLoadFinish = false;
  bool mLaunchAdLoadSuccess = false;
  bool mLaunchAdShowFinish = false;
  bool mLaunchAdShowSuccess = false;
};
