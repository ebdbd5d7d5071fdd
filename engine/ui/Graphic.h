#pragma once
// Base of the visible UI elements (images, texts): colour, and whether pointers hit it.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  // Off: pointers pass through to what lies below.
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  // The nearest canvas on the object or above it, or null.
  Canvas* canvas() const;

  // Hit by a pointer at this screen point: active, enabled, a raycast target, inside the
  // rectangle, and not turned off by a canvas group.
  virtual bool Raycast(Vector2 screenPoint) const;

  void Serialize(Fields& f) override;
  void Awake() override;

 private:
  Color color_ = Color::white();
};

}  // namespace engine
