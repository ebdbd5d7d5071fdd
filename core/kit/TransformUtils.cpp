/*
 * Finds or creates a named child and walks hierarchies to set layers, count objects or run an
 * action. The downward walks recurse through the direct children, while the upward one follows
 * parent links until there is none.
 */
#include "core/kit/TransformUtils.h"

#include "engine/core/Runtime.h"

namespace Korvane {

engine::Transform& TransformUtils::AccessChild(engine::Transform& t, const std::string& name) {
  for (engine::Transform* child : t.children())
    if (child->gameObject().name() == name) return *child;
  engine::GameObject* made = t.gameObject().runtime().CreateGameObject(name);
  engine::Transform& child = made->transform();
  // The position and rotation are set after parenting because they are relative to the parent. The
  // local scale stays as SetParent leaves it.
  child.SetParent(&t, true);
  child.set_localPosition(engine::Vector3::zero());
  child.set_localRotation(engine::Quaternion::identity());
  return child;
}

void TransformUtils::SetLayerRec(engine::Transform& t, int layer) {
  engine::GameObject& object = t.gameObject();
  // The layer is written only when it differs, but the children are visited either way.
  if (object.layer() != layer) object.set_layer(layer);
  for (engine::Transform* child : t.children()) SetLayerRec(*child, layer);
}

int TransformUtils::GetChildCountRec(const engine::Transform& t) {
  // Starts at 1 for the object itself, so a leaf gives 1 and a parent of two leaves gives 3.
  int count = 1;
  for (const engine::Transform* child : t.children()) count += GetChildCountRec(*child);
  return count;
}

void TransformUtils::DoForAllChildren(engine::Transform& t, const std::function<void(engine::Transform&)>& action) {
  // A copy: the action may re-parent.
  std::vector<engine::Transform*> children = t.children();
  for (engine::Transform* child : children) {
    DoForAllChildren(*child, action);
    action(*child);
  }
}

void TransformUtils::DoForAllParents(engine::Transform& t, const std::function<void(engine::Transform&)>& action) {
  // The parent is read after the action returns, so an action that re-parents the object redirects
  // the walk.
  for (engine::Transform* p = &t; p; p = p->parent()) action(*p);
}

}  // namespace Korvane
