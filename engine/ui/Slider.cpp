/*
 * Keeps a number within a range, shows it through the anchors of the fill and handle, and turns
 * presses and drags back into a value. Changes to the range or to whole-number mode apply the
 * current value again through Set, which clamps it, updates the visuals and then notifies if it
 * changed. Pointer input becomes a 0..1 position along the slider's axis and enters through
 * set_normalizedValue.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_ENUM_NAMES(Slider::Direction, {Slider::Direction::LeftToRight, "LeftToRight"},
                  {Slider::Direction::RightToLeft, "RightToLeft"},
                  {Slider::Direction::BottomToTop, "BottomToTop"},
                  {Slider::Direction::TopToBottom, "TopToBottom"})

ENGINE_COMPONENT(Slider);

void Slider::Serialize(Fields& f) {
  Selectable::Serialize(f);
  f("fillRect", fillRect);
  f("handleRect", handleRect);
  // Reading goes into copies, so that a NaN bound can be dropped below in favor of the current
  // one.
  float lo = minValue_, hi = maxValue_, v = value_;
  bool whole = wholeNumbers_;
  Direction d = direction_;
  f("minValue", lo);
  f("maxValue", hi);
  f("wholeNumbers", whole);
  f("direction", d);
  f("value", v);
  if (f.writing()) return;
  // The range first, so the value is clamped into the authored one; nobody listens yet.
  minValue_ = std::isnan(lo) ? minValue_ : lo;
  maxValue_ = std::isnan(hi) ? maxValue_ : hi;
  wholeNumbers_ = whole;
  direction_ = d;
  SetValueWithoutNotify(v);
}

namespace {
bool Refuse(float v, const char* what) {
  if (!std::isnan(v)) return false;
  Log::Warning(std::string("Slider.") + what + " ignored NaN");
  return true;
}
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
}  // namespace

void Slider::set_minValue(float v) {
  if (Refuse(v, "minValue")) return;
  minValue_ = v;
  // The new bound may push the value: with a value of 5 and a maximum of 10, a minimum of 7 moves
  // it to 7 and raises onValueChanged. Even an unchanged value needs its visuals redrawn for the
  // new range.
  Set(value_, true);
}

void Slider::set_maxValue(float v) {
  if (Refuse(v, "maxValue")) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::set_wholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // A range given the wrong way round still bounds the value.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) {
    float r = std::nearbyint(v);
    // Rounding must not leave the range (0.5 would round to 0 below a minimum of 0.5).
    if (r < lo) r = std::ceil(lo);
    if (r > hi) r = std::floor(hi);
    // A range without a whole number falls back to its lower bound. In 0.2..0.8, 0.5 rounds to 0,
    // is raised to 1, lowered to 0 again and ends as 0.2.
    v = (r >= lo && r <= hi) ? r : lo;
  }
  return v;
}

void Slider::Set(float v, bool notify) {
  if (Refuse(v, "value")) return;
  float next = Clamp(v);
  bool changed = next != value_;
  // Stored and shown before the listeners run, so they find the slider already in its new state.
  value_ = next;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero for an empty range.
  if (minValue_ == maxValue_) return 0;
  // Also works for a reversed range: minimum 10, maximum 0 and value 2.5 give -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float t) {
  if (Refuse(t, "normalizedValue")) return;
  set_value(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    auto* image = fill->GetComponent<Image>();
    // A filled image keeps the full rectangle and shows the value by its fill amount; its own
    // origin, not the slider's direction, decides the side it grows from. Other fills are resized
    // through their anchors, so at 0.25 a reversed one spans 0.75..1.
    if (image && image->type == Image::Type::Filled)
      image->set_fillAmount(t);
    else if (reverse())
      Put(lo, a, 1 - t);
    else
      Put(hi, a, t);
    fill->set_anchorMin(lo);
    fill->set_anchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    float at = reverse() ? 1 - t : t;
    // Both anchors meet at one point along the axis, so the handle's length there comes from its
    // size delta alone, while across the axis it stretches with its parent.
    Put(lo, a, at);
    Put(hi, a, at);
    handle->set_anchorMin(lo);
    handle->set_anchorMax(hi);
  }
}

void Slider::UpdateFromPointer(PointerEventData& eventData) {
  // The area the handle (or fill) moves in; the slider's own rectangle otherwise.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Rect r = area->rect();
  float size = Get(r.size(), axis());
  // Written as a negation so that a NaN size stops here as well.
  if (!(size > 0)) return;
  Vector2 local = area->ScreenToLocalPoint(eventData.position);
  // Measured from the area's lower edge: in an area spanning -100..100 a press at 50 gives 150 /
  // 200 = 0.75, or 0.25 when reversed.
  float t = std::clamp((Get(local, axis()) - Get(r.min(), axis())) / size, 0.0f, 1.0f);
  set_normalizedValue(reverse() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (CanAct()) UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  // Checked on each drag event, so a slider that becomes unusable in the middle of a drag stops
  // following the pointer.
  if (CanAct()) UpdateFromPointer(eventData);
}

}  // namespace engine
