#pragma once
// The advert front: started once by the launch sequence. Init starts the game server's
// repeating key-action request on this object.
#include "core/kit/MonoSingleton.h"
#include "engine/core/Routine.h"

class AdManager : public Korvane::MonoSingleton<AdManager> {
 public:
  static constexpr float kKeyActionInterval = 120.0f;  // scaled game seconds

  void Init();
  bool IsInit() const { return isInit_; }
  int keyActionCount() const { return keyActionCount_; }

 private:
  engine::Routine CoContinueSendKeyAction();
  void SendKeyAction();

  bool isInit_ = false;
  int keyActionCount_ = 0;
};
