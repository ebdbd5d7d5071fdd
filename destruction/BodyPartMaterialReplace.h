#pragma once
// Authored pairs of a body part and the material it may be given; data only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

class BodyPartMaterialReplace : public engine::Component {
 public:
  struct BodyPartMaterial {
    engine::Ref<engine::GameObject> BodyPart;
    engine::MaterialPtr MaterialReplace;
  };
  std::vector<BodyPartMaterial> BodyPartMaterials;
};
