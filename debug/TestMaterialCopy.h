#pragma once
// Development check: at start gives the renderer a copy of its shared material with another
// shader.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Korvane {

class TestMaterialCopy : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> SrcRenderer;
  std::string DestShader;

  void Serialize(engine::Fields& f) override;
  void Start() override;
};

}  // namespace Korvane
