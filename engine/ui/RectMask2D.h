#pragma once
// Clips the UI below its object to its rectangle: nothing is drawn or hit outside it (the
// scrolling list's viewport).

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

class RectMask2D : public Component {
 public:
  // The screen rectangle (pixels) that the enabled masks on and above `object` leave
  // visible; nothing when no mask applies. An empty rectangle clips everything.
  static std::optional<Rect> ClipOf(const GameObject& object);
  // The screen rectangle of this mask.
  Rect ScreenRect() const;
};

// The overlap of two rectangles; empty (zero size) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
