#pragma once
// A UI area that reports presses: onPointerDown and onPointerUp are raised for a finger going
// down and up on it.

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/ui/EventInterfaces.h"

namespace Korvane {

class PointerListener : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::ListenerList<> onPointerDown;
  engine::ListenerList<> onPointerUp;

  void OnPointerDown(engine::PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(engine::PointerEventData&) override { onPointerUp.Invoke(); }
};

}  // namespace Korvane
