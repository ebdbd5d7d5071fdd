/*
 * Walks the transform tree depth first, each parent before its children, and adds up the objects
 * whose own local scale is negative on some axis; scale inherited from a parent is not considered.
 */
#include "debug/FindNegativeScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Korvane {

ENGINE_COMPONENT(FindNegativeScale);

namespace {

int Visit(engine::Transform& t) {
  const engine::Vector3 s = t.localScale();
  int found = 0;
  if (s.x < 0 || s.y < 0 || s.z < 0) {
    engine::Log::Error(t.gameObject().name());
    ++found;
  }
  for (engine::Transform* child : t.children())
    if (child) found += Visit(*child);
  return found;
}

}  // namespace

int FindNegativeScale::Find() { return Visit(transform()); }

}  // namespace Korvane
