#pragma once
// The 2D layout of a UI object: anchors in its parent's rectangle, pivot, size and position.
//
// It sits next to the object's Transform and writes the Transform's local position, so the
// world pose (and hence the screen rectangle of a screen-space canvas) follows from the
// hierarchy. Every change applies at once to the object and its children.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  // The pivot's position relative to the anchors' reference point (read from the Transform,
  // so a direct change of the local position shows here too).
  Vector2 anchoredPosition() const;
  // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vector2 offsetMin() const { return anchoredPosition() - Scale(sizeDelta_, pivot_); }
  Vector2 offsetMax() const {
    return anchoredPosition() + Scale(sizeDelta_, Vector2::one() - pivot_);
  }

  // Changing anchors or pivot keeps the anchored position, as the widgets expect.
  void set_anchorMin(Vector2 v);
  void set_anchorMax(Vector2 v);
  void set_pivot(Vector2 v);
  void set_sizeDelta(Vector2 v);
  void set_anchoredPosition(Vector2 v);
  void set_offsetMin(Vector2 v);
  void set_offsetMax(Vector2 v);
  // Sets the size along one axis without touching the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // World corners: bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // Bounds of the world corners: pixels for objects on a screen-space canvas.
  Rect worldRect() const;
  // A screen point (screen-space canvas) in this rectangle's local units.
  Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  void Serialize(Fields& f) override;

  // The parent's rect transform, or null at a root or under a plain object.
  RectTransform* parentRectTransform() const;

 private:
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  // Runs a change of this rectangle while keeping the anchored positions of this object and
  // of the rect transforms below it.
  template <class Change> void ChangeLayout(Change change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

// Makes an object with a RectTransform under `parent` (local pose zero); null parent: a root.
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
