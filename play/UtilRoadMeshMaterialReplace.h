#pragma once
// On a road mesh: gives it the level's road material and physics material, then removes itself.

#include "engine/core/Component.h"

class UtilRoadMeshMaterialReplace : public engine::Component {
 public:
  void Start() override;
};
