/*
 * Saves the spline nodes and looks up the one a trailing car uses.
 */
#include "play/SpineNodeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Korvane {

ENGINE_COMPONENT(SpineNode);
ENGINE_COMPONENT(SpineNodeManager);

void SpineNode::Serialize(engine::Fields& f) {
  f("SpinePointMgr", SpinePointMgr);
  f("Index", Index);
}

void SpineNodeManager::Serialize(engine::Fields& f) {
  f("NodeRadius", NodeRadius);
  f("SplineNodes", SplineNodes);
}

engine::Transform* SpineNodeManager::GetNodeTransform(int index) const {
  const int i = index + 1;
  // With four entries, index 0 gives entry 1 and index 2 the last; index 3, a negative index or an
  // empty entry gives null.
  if (index < 0 || i >= static_cast<int>(SplineNodes.size()) || !SplineNodes[static_cast<size_t>(i)]) return nullptr;
  return &SplineNodes[static_cast<size_t>(i)]->transform();
}

}  // namespace Korvane
