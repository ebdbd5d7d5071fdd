/*
 * Finds the visible area of a UI object by walking from it up to the root and intersecting the
 * bounds of the enabled masks on the way.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(RectMask2D);

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that merely touch count as apart, and the size never goes negative.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectMask2D::ScreenRect() const {
  auto* rt = GetComponent<RectTransform>();
  return rt ? rt->worldRect() : Rect{};
}

std::optional<Rect> RectMask2D::ClipOf(const GameObject& object) {
  std::optional<Rect> clip;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (RectMask2D* mask : t->gameObject().GetComponents<RectMask2D>()) {
      if (!mask->enabled()) continue;
      Rect r = mask->ScreenRect();
      // The first mask is taken whole. Spans 0..10 and 5..20 then leave 5..10.
      clip = clip ? Intersect(*clip, r) : r;
    }
  }
  return clip;
}

}  // namespace engine
