#pragma once
// An on-screen stick: a finger pressed in its area and dragged gives a direction whose
// length is at most 1 (0 while no finger holds it).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class RectTransform;

class VirtualJoystick : public Component,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
 public:
  // The ring the knob moves in (its radius is full deflection) and the knob inside it.
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  // How far the knob may leave the centre, in ring radii.
  float handleRange = 1.0f;
  // Deflections shorter than this (0..1) read as none.
  float deadZone = 0.0f;
  // On: the ring jumps to where the finger goes down in the area, and back on release.
  bool floating = true;

  Vector2 Direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }
  bool isHeld() const { return pointer_ >= 0; }

  void Serialize(Fields& f) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDisable() override { Release(); }

 private:
  void Follow(Vector2 screenPoint);
  void Release();
  Vector2 Centre() const;
  float Radius() const;

  Vector2 direction_;
  int pointer_ = -1;
  bool restKnown_ = false;
  Vector3 restPosition_;  // the ring's local position before a floating press
};

}  // namespace engine
