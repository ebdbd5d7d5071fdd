#pragma once
// Marks the giant's blocks inside its box as weak points at level start, gives them a
// breathing material, and removes itself.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {
class BoxCollider;
}

class UtilGiantBlockMaterialReplace : public engine::Component {
 public:
  static constexpr int kMaxResults = 256;

  engine::Color destColor{1, 0, 0, 1};

  void ReplaceGiantBlockMaterial(const engine::BoxCollider& box);
  // One material per marker, made from the first block's material on the breathing shader.
  engine::MaterialPtr GetReplaceMaterial(const engine::MaterialPtr& originMaterial);

  void Serialize(engine::Fields& f) override;
  void Start() override;

 private:
  engine::MaterialPtr replaceMaterial_;
};
