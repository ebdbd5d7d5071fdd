#include "debug/DebugPasswordView.h"

#include "debug/DebugViewManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Korvane {

ENGINE_COMPONENT(DebugPasswordView);

void DebugPasswordView::Serialize(engine::Fields& f) {
  f("btnUnlock", btnUnlock);
  f("textInputPassword", textInputPassword);
}

void DebugPasswordView::DoEnter() {
  strDestPassword = accessCode_;
  gameObject().SetActive(true);
  if (engine::Button* unlock = btnUnlock.get()) {
    unlock->gameObject().SetActive(true);
    unlockHandle_ = unlock->onClick.AddListener([this] { OnUnlock(); });
  }
}

void DebugPasswordView::OnUnlock() {
  const std::string typed = textInputPassword ? textInputPassword->text() : std::string();
  // A build without a code has no way in: an empty code would be found in any text.
  if (strDestPassword.empty() || typed.find(strDestPassword) == std::string::npos) {
    // Never the typed text: it may be a near miss of the code.
    engine::Log::Info("DebugPasswordView: access code refused");
    return;
  }
  unLocked = true;
  if (textInputPassword) textInputPassword->SetTextWithoutNotify("");
  if (engine::Button* unlock = btnUnlock.get()) unlock->gameObject().SetActive(false);
  if (DebugViewManager* host = DebugViewManager::Instance()) host->ChangeState(DebugViewStates::Main);
}

void DebugPasswordView::DoExit() {
  if (engine::Button* unlock = btnUnlock.get()) {
    unlock->onClick.RemoveListener(unlockHandle_);
    unlock->gameObject().SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace Korvane
