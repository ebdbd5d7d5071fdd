#pragma once
// Calls between the game and its own Android activity; its scene object is named after the class.
#include "core/kit/MonoSingleton.h"
#include "engine/java/AndroidJavaObject.h"

class AndroidCallHelper : public Korvane::MonoSingleton<AndroidCallHelper> {
 public:
  static constexpr const char* kPlayerClass = "com.molvar.player.MolvarPlayer";

  void NotifyClickUserAgreement_U2A();

 private:
  // The activity is fetched once and kept.
  engine::AndroidJavaObject& Activity();
  engine::AndroidJavaObject activity_;
};
