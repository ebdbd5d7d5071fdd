#include "ads/AdManager.h"

#include "engine/core/Log.h"

void AdManager::Init() {
  engine::Log::Info("AdManager.Init()");
  isInit_ = true;
  StartRoutine(CoContinueSendKeyAction());
}

engine::Routine AdManager::CoContinueSendKeyAction() {
  for (;;) {
    co_await engine::WaitForSeconds{kKeyActionInterval};
    SendKeyAction();
  }
}

// The request itself belongs to the game-server client; here it is only counted.
void AdManager::SendKeyAction() { ++keyActionCount_; }
