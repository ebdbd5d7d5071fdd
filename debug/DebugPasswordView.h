#pragma once
// The debug menu's access-code page: the menu's other pages open once the typed text holds
// the build's access code.

#include <string>

#include "debug/DebugAccessCode.h"
#include "debug/DebugView.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace Korvane {

class DebugPasswordView : public DebugView {
 public:
  engine::Ref<engine::Button> btnUnlock;
  engine::Ref<engine::InputField> textInputPassword;
  std::string strDestPassword;  // the expected code, set at each entry

  bool UnLocked() const { return unLocked; }
  void SetUnLocked(bool value) { unLocked = value; }
  // The code the page expects from now on (tests; the game takes the build's).
  void UseAccessCode(std::string code) { accessCode_ = std::move(code); }

  void DoEnter() override;
  void DoExit() override;
  void Serialize(engine::Fields& f) override;

 private:
  void OnUnlock();

  bool unLocked = false;
  std::string accessCode_ = std::string(DebugAccessCode());
  engine::ListenerHandle unlockHandle_;
};

}  // namespace Korvane
