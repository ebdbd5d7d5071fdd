#pragma once
// Transform helpers: reset, re-parenting that keeps the world or the local pose, moving all
// children, and the full path name of an object.

#include <string>

#include "core/kit/TransformUtils.h"
#include "engine/core/Transform.h"

namespace Korvane {

class TransformExtension {
 public:
  TransformExtension() = delete;

  // Local origin, no rotation, unit scale.
  static void Reset(engine::Transform& transform);
  // New parent keeping the world pose during the change, then Reset.
  static void Reparent(engine::Transform& transform, engine::Transform* newParent);
  static void ReparentKeepLocal(engine::Transform& transform, engine::Transform* newParent);
  // Moves every child, in order and keeping its local pose, under `newParent`. A new parent
  // inside `transform`'s own subtree (itself included) is refused, logged and answered false.
  static bool ReparentChildren(engine::Transform& transform, engine::Transform* newParent);
  // "A/B/C" from the root down; "[null]" for a missing transform.
  static std::string GetFullPathName(const engine::Transform* transform);

  template <class T>
  static T* GetComponentInParents(engine::Transform& transform) {
    return TransformUtils::GetParent<T>(transform);
  }
};

}  // namespace Korvane
