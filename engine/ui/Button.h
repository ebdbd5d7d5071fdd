#pragma once
// A button: a click on it raises onClick while it is active and interactable.

#include "engine/ui/EventInterfaces.h"
#include "engine/core/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  // A listener may remove itself or others, or hide the button, while the click is raised.
  ListenerList<> onClick;

  // Checked when the click is delivered, so a second click after a hide does nothing.
  void OnPointerClick(PointerEventData&) override {
    if (CanAct()) onClick.Invoke();
  }
};

}  // namespace engine
