#pragma once
// Base of the widgets a player operates (buttons, toggles, sliders, input fields).

#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  // Interactable itself and not switched off by a canvas group above it.
  bool IsInteractable() const;
  // Active, enabled and interactable: whether an event reaching it now may act.
  bool CanAct() const { return isActiveAndEnabled() && IsInteractable(); }

  void Serialize(Fields& f) override;

 private:
  bool interactable_ = true;
};

}  // namespace engine
