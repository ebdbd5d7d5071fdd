/*
 * Gives visible elements their rectangle and decides whether a point hits them, by asking in turn
 * their own flags, the rectangle, the clipping mask and the canvas groups above.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Serialize(Fields& f) {
  f("color", color_);
  f("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
  auto* rt = GetComponent<RectTransform>();
  // Added on demand, so the reference is valid even before Awake has run.
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  return *rt;
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  if (!rectTransform().ContainsScreenPoint(screenPoint)) return false;
  // Without a mask clip is empty and the point passes.
  if (auto clip = RectMask2D::ClipOf(gameObject()); clip && !clip->Contains(screenPoint)) return false;
  return CanvasGroup::AllowsRaycast(gameObject());
}

}  // namespace engine
