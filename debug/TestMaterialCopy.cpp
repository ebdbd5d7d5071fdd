/*
 * Swaps the shader on one renderer at start by giving it a material of its own; without a renderer
 * it does nothing.
 */
#include "debug/TestMaterialCopy.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace Korvane {

ENGINE_COMPONENT(TestMaterialCopy);

void TestMaterialCopy::Serialize(engine::Fields& f) {
  f("SrcRenderer", SrcRenderer);
  f("DestShader", DestShader);
}

void TestMaterialCopy::Start() {
  engine::MeshRenderer* renderer = SrcRenderer.get();
  if (!renderer) return;
  engine::MaterialPtr source = renderer->sharedMaterial();
  // Changing the shared material itself would reach its other users too; without one, a default
  // material takes the shader.
  auto copy = source ? std::make_shared<engine::Material>(*source) : std::make_shared<engine::Material>();
  copy->set_shader(DestShader);
  renderer->set_sharedMaterial(copy);
}

}  // namespace Korvane
