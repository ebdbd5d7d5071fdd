#pragma once
// Searches for components up and down an object hierarchy, find-or-create of a child, and
// recursive layer setting and walks. "Has a C" means the object's first live C component.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Korvane {

class TransformUtils {
 public:
  TransformUtils() = delete;

  // From `t` itself up to the root: the first C found.
  template <class C>
  static C* GetParent(engine::Transform& t) {
    for (engine::Transform* p = &t; p; p = p->parent())
      if (C* c = Get<C>(*p)) return c;
    return nullptr;
  }

  template <class C>
  static C* GetParentSkipSelf(engine::Transform& t) {
    return t.parent() ? GetParent<C>(*t.parent()) : nullptr;
  }

  // From `t` up to the root: the C of the highest object that has one.
  template <class C>
  static C* GetOutmostParent(engine::Transform& t) {
    C* found = nullptr;
    for (engine::Transform* p = &t; p; p = p->parent())
      if (C* c = Get<C>(*p)) found = c;
    return found;
  }

  // Every C from `t` up to the root, nearest first.
  template <class C>
  static std::vector<C*> GetParents(engine::Transform& t) {
    std::vector<C*> out;
    for (engine::Transform* p = &t; p; p = p->parent())
      if (C* c = Get<C>(*p)) out.push_back(c);
    return out;
  }

  // The direct children in order: the C of the first child that has one.
  template <class C>
  static C* GetChildComponent(engine::Transform& t) {
    for (engine::Transform* child : t.children())
      if (C* c = Get<C>(*child)) return c;
    return nullptr;
  }

  // The same, among the children whose object name equals `name` exactly.
  template <class C>
  static C* GetChildComponent(engine::Transform& t, const std::string& name) {
    for (engine::Transform* child : t.children())
      if (C* c = Get<C>(*child); c && child->gameObject().name() == name) return c;
    return nullptr;
  }

  template <class C>
  static C* GetChildComponentAE(engine::Transform& t) { return GetChildComponent<C>(t); }
  template <class C>
  static C* GetChildComponentAE(engine::Transform& t, const std::string& name) {
    return GetChildComponent<C>(t, name);
  }

  // Depth-first, pre-order over all descendants (inactive ones included): the first C on an
  // object named `name`.
  template <class C>
  static C* GetChildComponentRec(engine::Transform& t, const std::string& name) {
    for (engine::Transform* child : t.children()) {
      if (C* c = Get<C>(*child); c && child->gameObject().name() == name) return c;
      if (C* c = GetChildComponentRec<C>(*child, name)) return c;
    }
    return nullptr;
  }

  // The C of every descendant (inactive included, pre-order) that the predicate accepts;
  // without a predicate the list stays empty.
  template <class C>
  static std::vector<C*> GetChildComponentsRec(engine::Transform& t, const std::function<bool(C&)>& predicate) {
    std::vector<C*> out;
    if (predicate) CollectRec<C>(t, predicate, [&out](C* c) { out.push_back(c); });
    return out;
  }

  // Appends the same matches to a list with Add (the studio's FastList); the predicate is required.
  template <class C, class List>
  static void GetChildComponentsRec(engine::Transform& t, List& components, const std::function<bool(C&)>& predicate) {
    if (!predicate) {
      engine::Log::Error("TransformUtils.GetChildComponentsRec: a predicate is required");
      return;
    }
    CollectRec<C>(t, predicate, [&components](C* c) { components.Add(c); });
  }

  // Every C on `t` itself, then the first C of each active child's subtree, skipping whatever
  // lies below an object whose own active flag is clear.
  template <class C>
  static std::vector<C*> GetComponentsInChildrenIgnoreParentInactive(engine::Transform& t) {
    return CollectInChildren<C>(t, false);
  }

  // The same, but every direct child is visited whatever its own flag.
  template <class C>
  static std::vector<C*> GetComponentsInChildrenIncludingInactive(engine::Transform& t) {
    return CollectInChildren<C>(t, true);
  }

  // `t`'s C, or a new one added to its object.
  template <class C>
  static C* AccessComponent(engine::Transform& t) {
    if (C* c = Get<C>(t)) return c;
    return t.gameObject().template AddComponent<C>();
  }

  // The first direct child named `name`, or a new one at the local origin.
  static engine::Transform& AccessChild(engine::Transform& t, const std::string& name);

  static void SetLayerRec(engine::Transform& t, int layer);

  // Objects in `t`'s subtree, `t` included.
  static int GetChildCountRec(const engine::Transform& t);

  // `t`'s single T, or the first single T found searching each child's subtree in order. An
  // object with several Ts answers none and ends the search there.
  template <class T>
  static T* GetTopmostSingleComponentInChildren(engine::Transform& t) {
    T* component = nullptr;
    if (TryGetSingleComponent<T>(t, component)) return component;
    for (engine::Transform* child : t.children())
      if (T* c = GetTopmostSingleComponentInChildren<T>(*child)) return c;
    return nullptr;
  }

  // False without a T; true with it when there is exactly one; true with none when several.
  template <class T>
  static bool TryGetSingleComponent(engine::Transform& t, T*& component) {
    std::vector<T*> all = t.gameObject().template GetComponents<T>();
    component = all.size() == 1 ? all.front() : nullptr;
    return !all.empty();
  }

  // Post-order over the descendants: a child's subtree first, then the child; `t` is not visited.
  static void DoForAllChildren(engine::Transform& t, const std::function<void(engine::Transform&)>& action);
  // `t`, then each ancestor up to the root.
  static void DoForAllParents(engine::Transform& t, const std::function<void(engine::Transform&)>& action);

 private:
  template <class C>
  static C* Get(engine::Transform& t) {
    return t.gameObject().template GetComponent<C>();
  }

  template <class C, class Sink>
  static void CollectRec(engine::Transform& t, const std::function<bool(C&)>& predicate, const Sink& sink) {
    for (engine::Transform* child : t.children()) {
      if (C* c = Get<C>(*child); c && predicate(*c)) sink(c);
      CollectRec<C>(*child, predicate, sink);
    }
  }

  template <class C>
  static void CollectActiveSubtree(engine::Transform& t, std::vector<C*>& out) {
    if (C* c = Get<C>(t)) out.push_back(c);
    for (engine::Transform* child : t.children())
      if (child->gameObject().activeSelf()) CollectActiveSubtree<C>(*child, out);
  }

  template <class C>
  static std::vector<C*> CollectInChildren(engine::Transform& t, bool everyChild) {
    std::vector<C*> out = t.gameObject().template GetComponents<C>();
    for (engine::Transform* child : t.children())
      if (everyChild || child->gameObject().activeSelf()) CollectActiveSubtree<C>(*child, out);
    return out;
  }
};

}  // namespace Korvane
