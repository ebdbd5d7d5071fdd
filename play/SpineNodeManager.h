#pragma once
// Spline nodes that trailing cars sit on; node 0 is the lead car's own and is never used.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class SpineNodeManager;

class SpineNode : public engine::Component {
 public:
  engine::Ref<SpineNodeManager> SpinePointMgr;
  int Index = 0;

  void Serialize(engine::Fields& f) override;
};

class SpineNodeManager : public engine::Component {
 public:
  static constexpr int MAX_OBJECT_COUNT = 16;
  float NodeRadius = 0.5f;
  std::vector<engine::Ref<SpineNode>> SplineNodes;

  int GetNodeCountMax() const { return MAX_OBJECT_COUNT + 1; }
  // The transform of node index + 1, or null past the list.
  engine::Transform* GetNodeTransform(int index) const;

  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
