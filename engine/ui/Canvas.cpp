/*
 * Fits a root canvas to the screen and answers which canvases are on top. Awake, a changed scale
 * factor and ForceUpdateCanvases lead to Refresh, which sizes and places the root's rectangle; a
 * nested canvas is left alone and takes its scale from its root. ActiveRootCanvases lists the
 * roots from front to back.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

void Canvas::Serialize(Fields& f) {
  f("sortingOrder", sortingOrder_);
  f("scaleFactor", scaleFactor_, [this](float factor) { set_scaleFactor(factor); });
}

void Canvas::Awake() {
  // Must come before Refresh, which returns without laying anything out when there is no
  // rectangle.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  // Pointer events reach a canvas only through the event system.
  EventSystem::current();
  Refresh();
}

RectTransform& Canvas::rectTransform() const { return *GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // No early exit: the walk goes to the top, so the outermost canvas wins.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  auto* scaler = GetComponent<CanvasScaler>();
  // An enabled scaler overrides the stored factor, which is then kept but not used.
  if (scaler && scaler->enabled())
    return scaler->ComputeScaleFactor(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  return scaleFactor_;
}

void Canvas::set_scaleFactor(float factor) {
  // NaN is caught as well; Refresh divides by this factor, so zero must not get through.
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    Log::Warning("Canvas.scaleFactor must be positive; kept " + std::to_string(scaleFactor_));
    return;
  }
  scaleFactor_ = factor;
  Refresh();
}

void Canvas::Refresh() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || !isRootCanvas()) return;
  float scale = scaleFactor();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Size times scale gives the screen again: 1920 pixels at scale 2 make a width of 960 units.
  const Vector2 size{w / scale, h / scale};
  const Vector3 centre{w * 0.5f, h * 0.5f, 0};
  // Laid out already: re-setting would walk the whole tree below for nothing.
  if (rt->anchorMin() == Vector2{0, 0} && rt->anchorMax() == Vector2{0, 0} && rt->pivot() == Vector2{0.5f, 0.5f} &&
      rt->sizeDelta() == size && transform().localScale() == Vector3{scale, scale, scale} &&
      transform().localRotation() == Quaternion::identity() && transform().position() == centre)
    return;
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta(size);
  transform().set_localScale({scale, scale, scale});
  transform().set_localRotation(Quaternion::identity());
  transform().set_position(centre);
}

void Canvas::ForceUpdateCanvases() {
  Runtime* runtime = Runtime::CurrentOrNull();
  if (!runtime) return;
  for (Canvas* c : runtime->FindObjectsOfType<Canvas>(true))
    if (c->isRootCanvas()) c->Refresh();
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->isRootCanvas()) out.push_back(c);
  // Stable: among equal orders the later made canvas is on top, as it is drawn later.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  // Found as A and B with order 0 and C with 1, the sort gives A, B, C and this turns it into C,
  // B, A, front first.
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace engine
