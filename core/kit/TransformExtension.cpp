/*
 * Resets local poses, moves transforms between parents and builds path names. The re-parenting
 * methods differ in the flag given to SetParent and in whether Reset follows. ReparentChildren
 * also uses GetFullPathName to name both objects when it refuses a move.
 */
#include "core/kit/TransformExtension.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Korvane {

void TransformExtension::Reset(engine::Transform& transform) {
  transform.set_localPosition(engine::Vector3::zero());
  transform.set_localRotation(engine::Quaternion::identity());
  transform.set_localScale(engine::Vector3::one());
}

void TransformExtension::Reparent(engine::Transform& transform, engine::Transform* newParent) {
  transform.SetParent(newParent, true);
  // Reset must come after SetParent: it overwrites the local pose that the change of parent
  // computed, so the object ends at the new parent's origin.
  Reset(transform);
}

void TransformExtension::ReparentKeepLocal(engine::Transform& transform, engine::Transform* newParent) {
  transform.SetParent(newParent, false);
}

bool TransformExtension::ReparentChildren(engine::Transform& transform, engine::Transform* newParent) {
  // Moving children into their own subtree would never empty the child list.
  if (newParent && newParent->IsChildOf(&transform)) {
    engine::Log::Error("TransformExtension.ReparentChildren: '" + GetFullPathName(newParent) +
                       "' lies inside '" + GetFullPathName(&transform) + "'; nothing was moved");
    return false;
  }
  // A copy, because each SetParent call changes the child list that would otherwise be iterated. A
  // null newParent skips the subtree check above.
  std::vector<engine::Transform*> children = transform.children();
  for (engine::Transform* child : children) child->SetParent(newParent, false);
  return true;
}

std::string TransformExtension::GetFullPathName(const engine::Transform* transform) {
  if (!transform) return "[null]";
  std::string path = transform->gameObject().name();
  // Walks upward and prepends each ancestor's name, so C under B under A grows from "C" to "B/C"
  // to "A/B/C".
  for (const engine::Transform* p = transform->parent(); p; p = p->parent())
    path = p->gameObject().name() + "/" + path;
  return path;
}

}  // namespace Korvane
