#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::set_sharedMaterial(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
}

void Renderer::set_sharedMaterials(std::vector<MaterialPtr> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), false);
}

MaterialPtr Renderer::material() {
  if (materials_.empty()) set_sharedMaterial(std::make_shared<Material>());
  if (!instanced_[0]) {
    if (materials_[0]) materials_[0] = std::make_shared<Material>(*materials_[0]);
    instanced_[0] = true;
  }
  return materials_[0];
}

std::vector<MaterialPtr> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!instanced_[i] && materials_[i]) {
      materials_[i] = std::make_shared<Material>(*materials_[i]);
      instanced_[i] = true;
    }
  return materials_;
}

void Renderer::OnEnable() { gameObject().runtime().Service<RenderSystem>().Register(this); }
void Renderer::OnDisable() { gameObject().runtime().Service<RenderSystem>().Unregister(this); }

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

}  // namespace engine
