/*
 * Turns one finger's press, drag and release into a direction and moves the ring and knob to
 * match. A press claims the pointer id and may shift the ring before Follow runs, because Follow
 * measures from the ring's current centre. Drags and releases of other pointers are ignored.
 * Release clears the claim and also runs when the component is disabled.
 */
#include "engine/joystick/VirtualJoystick.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(VirtualJoystick);

void VirtualJoystick::Serialize(Fields& f) {
  f("background", background);
  f("handle", handle);
  f("handleRange", handleRange);
  f("deadZone", deadZone);
  f("floating", floating);
}

Vector2 VirtualJoystick::Centre() const {
  RectTransform* ring = background.get();
  return ring ? ring->worldRect().center() : GetComponent<RectTransform>()->worldRect().center();
}

// Half the shorter side times the range: a 200 by 160 ring with handleRange 0.5 gives 40.
float VirtualJoystick::Radius() const {
  RectTransform* ring = background.get();
  Rect r = ring ? ring->worldRect() : GetComponent<RectTransform>()->worldRect();
  float range = std::isfinite(handleRange) && handleRange > 0 ? handleRange : 1.0f;
  return 0.5f * std::min(r.width, r.height) * range;
}

void VirtualJoystick::OnPointerDown(PointerEventData& eventData) {
  if (pointer_ >= 0 && pointer_ != eventData.pointerId) return;  // one finger steers
  pointer_ = eventData.pointerId;
  // Every move counts: the stick must answer before a drag threshold is passed.
  eventData.useDragThreshold = false;
  if (RectTransform* ring = background.get(); ring && floating) {
    // Saved on the first floating press only; later releases return the ring to that same spot.
    if (!restKnown_) {
      restPosition_ = ring->transform().localPosition();
      restKnown_ = true;
    }
    Vector3 p = ring->transform().position();
    ring->transform().set_position({eventData.position.x, eventData.position.y, p.z});
  }
  Follow(eventData.position);
}

void VirtualJoystick::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId == pointer_) Follow(eventData.position);
}

void VirtualJoystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId == pointer_) Release();
}

void VirtualJoystick::Follow(Vector2 screenPoint) {
  float radius = Radius();
  Vector2 centre = Centre();
  Vector2 v = radius > 0 ? (screenPoint - centre) / radius : Vector2{};
  if (v.SqrMagnitude() > 1) v = v.Normalized();
  float dz = std::isfinite(deadZone) ? deadZone : 0.0f;
  // The dead zone blanks only the reported direction, the knob still follows v. With deadZone 0.2
  // a pull of 0.1 reads zero, and 0.3 stays 0.3 without rescaling.
  direction_ = v.Magnitude() < dz ? Vector2{} : v;
  if (RectTransform* knob = handle.get()) {
    Vector3 p = knob->transform().position();
    Vector2 at = centre + v * radius;
    knob->transform().set_position({at.x, at.y, p.z});
  }
}

void VirtualJoystick::Release() {
  pointer_ = -1;
  direction_ = {};
  RectTransform* ring = background.get();
  // The ring goes home first, so that Centre() below gives the knob the restored position.
  if (ring && floating && restKnown_) ring->transform().set_localPosition(restPosition_);
  if (RectTransform* knob = handle.get()) {
    Vector3 p = knob->transform().position();
    Vector2 c = Centre();
    knob->transform().set_position({c.x, c.y, p.z});
  }
}

}  // namespace engine
