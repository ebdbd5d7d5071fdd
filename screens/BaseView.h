#pragma once
// Base of every screen: each screen supplies its enter and exit; hiding is shared.
#include "engine/core/Component.h"

namespace Korvane {

class BaseView : public engine::Component {
 public:
  virtual void DoEnter() = 0;
  virtual void DoExit() = 0;
  void DoHide() { gameObject().SetActive(false); }
};

}  // namespace Korvane
