#pragma once
// Base of the debug menu's pages: entered and left by the menu host, hidden all together. The
// same contract as the game screens, kept in this layer so the debug tools stand on the engine.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Korvane {

class DebugView : public engine::Component {
 public:
  virtual void DoEnter() = 0;
  virtual void DoExit() = 0;
  void DoHide() { gameObject().SetActive(false); }
  bool IsShow() const { return gameObject().activeSelf(); }
};

}  // namespace Korvane
