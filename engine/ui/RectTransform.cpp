/*
 * Converts between the anchor-based layout of a UI object and its Transform's local position. The
 * anchored position is not stored: it is the local position minus AnchorReference, which depends
 * on the parent's rectangle and on this object's anchors and pivot. Changes to anchors, pivot or
 * size therefore run through ChangeLayout, which records the anchored positions here and below,
 * applies the change and writes them back. The world and screen queries build on rect() and the
 * Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

void RectTransform::Serialize(Fields& f) {
  Vector2 anchored = anchoredPosition();
  Vector2 aMin = anchorMin_, aMax = anchorMax_, p = pivot_, size = sizeDelta_;
  f("anchorMin", aMin);
  f("anchorMax", aMax);
  f("pivot", p);
  f("sizeDelta", size);
  f("anchoredPosition", anchored);
  if (f.writing()) return;
  // Each setter keeps the anchored positions here and below, so the file's order of
  // parents and children does not matter.
  set_anchorMin(aMin);
  set_anchorMax(aMax);
  set_pivot(p);
  set_sizeDelta(size);
  set_anchoredPosition(anchored);
}

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Lists parents before their children. A branch stops at an object without a RectTransform,
// because anything beneath it sees an empty parent rectangle and does not depend on this one.
void CollectBelow(RectTransform& rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  for (Transform* child : rt.transform().children()) {
    if (child->gameObject().isDestroying()) continue;
    if (auto* c = child->gameObject().GetComponent<RectTransform>()) {
      out.emplace_back(c, c->anchoredPosition());
      CollectBelow(*c, out);
    }
  }
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Without a parent rectangle the result is all zeros, so anchors add nothing and sizeDelta_ alone
// is the size.
Rect RectTransform::ParentRect() const {
  RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

// The point between the two anchors at the pivot's fraction, in the parent's local units. With a
// parent spanning -100..100, anchors 0 and 1 and pivot 0.25, it is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  return p.position() + Scale(p.size(), Lerp(anchorMin_, anchorMax_, pivot_));
}

// The anchors' share of the parent plus sizeDelta_: a parent 200 wide, anchors 0 and 1 and a delta
// of -20 give 180. The corner is offset so that the pivot lies at local zero. Each call works its
// way up through the parents' rectangles.
Rect RectTransform::rect() const {
  Rect p = ParentRect();
  Vector2 size = Scale(p.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = transform().localPosition();
  return Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::set_anchoredPosition(Vector2 v) {
  Vector2 p = AnchorReference() + v;
  transform().set_localPosition({p.x, p.y, transform().localPosition().z});
}

template <class Change>
void RectTransform::ChangeLayout(Change change) {
  // Must be read before the change, since the same local position gives a different anchored
  // position once the reference point moves.
  Vector2 own = anchoredPosition();
  std::vector<std::pair<RectTransform*, Vector2>> below;
  CollectBelow(*this, below);
  change();
  set_anchoredPosition(own);
  // Parents come before their children in `below`, so each child sees its parent's new rect.
  for (auto& [rt, anchored] : below) rt->set_anchoredPosition(anchored);
}

void RectTransform::set_anchorMin(Vector2 v) { ChangeLayout([&] { anchorMin_ = v; }); }
void RectTransform::set_anchorMax(Vector2 v) { ChangeLayout([&] { anchorMax_ = v; }); }
void RectTransform::set_pivot(Vector2 v) { ChangeLayout([&] { pivot_ = v; }); }
void RectTransform::set_sizeDelta(Vector2 v) { ChangeLayout([&] { sizeDelta_ = v; }); }

void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 anchored = anchoredPosition();
  set_sizeDelta(sizeDelta_ - offset);
  set_anchoredPosition(anchored + Scale(offset, Vector2::one() - pivot_));
}

// The mirror case: the size grows by the offset and the pivot moves by its own fraction of it,
// which keeps the lower-left corner still.
void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 anchored = anchoredPosition();
  set_sizeDelta(sizeDelta_ + offset);
  set_anchoredPosition(anchored + Scale(offset, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parentSize = ParentRect().size();
  Vector2 d = sizeDelta_;
  // Solves the size formula of rect() for the delta: 150 wanted in a parent 200 wide with anchors
  // 0 and 1 gives -50.
  if (axis == Axis::Horizontal)
    d.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    d.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  set_sizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

// For a rotated object this is the enclosing upright box, larger than the rectangle itself.
Rect RectTransform::worldRect() const {
  auto corners = GetWorldCorners();
  Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
  for (const Vector3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
  const Transform& t = transform();
  // The object's own world z is used, so the point falls in its plane as long as the object is not
  // tilted.
  Vector3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
  return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local = ScreenToLocalPoint(screenPoint);
  // A collapsed scale gives NaN here, which Contains rejects.
  return rect().Contains(local);
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name);
  object->AddComponent<RectTransform>();
  if (parent) object->transform().SetParent(parent, false);
  return object;
}

}  // namespace engine
