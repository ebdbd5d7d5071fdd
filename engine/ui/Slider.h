#pragma once
// A value between a minimum and a maximum, set in code or by pressing and dragging along
// the slider; the fill and handle rectangles follow the value.

#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/core/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void set_minValue(float v);
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);

  // Clamped into the range (and rounded with whole numbers); NaN is refused.
  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void set_normalizedValue(float t);

  // Raised with the new value when it changes.
  ListenerList<float> onValueChanged;

  // The fill is stretched from the start to the value; the handle is anchored at the value.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  void UpdateVisuals();

  void Serialize(Fields& f) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  bool reverse() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  void UpdateFromPointer(PointerEventData& eventData);

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine
