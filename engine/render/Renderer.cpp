/*
 * Implements the renderer components and their link to RenderSystem. Enabling registers a renderer
 * and disabling removes it, while material setters and mesh filters report changes so that the
 * draw lists are rebuilt. materials_ and instanced_ run in parallel: each flag tells whether that
 * material is already this renderer's own copy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_ENUM_NAMES(ShadowCastingMode, {ShadowCastingMode::Off, "Off"}, {ShadowCastingMode::On, "On"},
                  {ShadowCastingMode::TwoSided, "TwoSided"},
                  {ShadowCastingMode::ShadowsOnly, "ShadowsOnly"})
ENGINE_ENUM_NAMES(LightProbeUsage, {LightProbeUsage::Off, "Off"},
                  {LightProbeUsage::BlendProbes, "BlendProbes"})
ENGINE_ENUM_NAMES(ReflectionProbeUsage, {ReflectionProbeUsage::Off, "Off"},
                  {ReflectionProbeUsage::BlendProbes, "BlendProbes"})

ENGINE_COMPONENT(MeshFilter);
ENGINE_COMPONENT(MeshRenderer);
ENGINE_COMPONENT(LineRenderer);

void Renderer::Serialize(Fields& f) {
  // Materials are shared resources by path, so renderers loaded from one file share them.
  std::vector<ResourceRef> paths;
  // One path per material, in order; a null or pathless material gives an empty path. The latter
  // is reported only when writing, as its reference would be lost.
  for (const MaterialPtr& m : materials_) {
    paths.push_back({m ? Resources::PathOf(m.get()) : std::string()});
    if (f.writing() && m && paths.back().empty()) Resources::NotAResource("sharedMaterials");
  }
  std::vector<ResourceRef> before = paths;
  f("sharedMaterials", paths);
  // Materials are replaced only if the paths differ. Setting them regardless would discard the
  // renderer's own copies and materials that have no path.
  if (f.reading() && paths != before) {
    std::vector<MaterialPtr> loaded;
    // An empty reference becomes a null entry, so later materials keep their index and with it
    // their submesh.
    for (const ResourceRef& p : paths) loaded.push_back(p ? Resources::Load<Material>(p.path) : nullptr);
    set_sharedMaterials(std::move(loaded));
  }
  f("shadowCastingMode", shadowCastingMode);
  f("receiveShadows", receiveShadows);
  f("lightProbeUsage", lightProbeUsage);
  f("reflectionProbeUsage", reflectionProbeUsage);
}

void MeshFilter::Serialize(Fields& f) { Resources::Field(f, "sharedMesh", sharedMesh); }

// Renderers on the object draw this filter's mesh from now on (or stop).
void MeshFilter::Awake() { gameObject().runtime().Service<RenderSystem>().MeshFilterChanged(gameObject()); }
void MeshFilter::OnDestroy() { gameObject().runtime().Service<RenderSystem>().MeshFilterChanged(gameObject()); }

void LineRenderer::Serialize(Fields& f) {
  Renderer::Serialize(f);
  f("positions", positions);
  f("useWorldSpace", useWorldSpace);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("startColor", startColor);
  f("endColor", endColor);
}

// Without a slot there is nothing to mark, since Register asks for a rebuild itself.
void Renderer::MaterialsChanged() {
  if (renderSlot_ >= 0) gameObject().runtime().Service<RenderSystem>().RendererChanged(this);
}

// Replaces only the first material. Clearing its flag makes the next material() call copy the new
// one instead of editing the shared object.
void Renderer::set_sharedMaterial(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
  MaterialsChanged();
}

void Renderer::set_sharedMaterials(std::vector<MaterialPtr> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), false);
  MaterialsChanged();
}

// An empty list first gets a default material. A null first entry is returned as null, but is
// still flagged.
MaterialPtr Renderer::material() {
  if (materials_.empty()) set_sharedMaterial(std::make_shared<Material>());
  if (!instanced_[0]) {
    if (materials_[0]) materials_[0] = std::make_shared<Material>(*materials_[0]);
    instanced_[0] = true;
    MaterialsChanged();
  }
  return materials_[0];
}

// Copies whatever is still shared and leaves null entries alone. Unlike material(), it adds
// nothing to an empty list.
std::vector<MaterialPtr> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!instanced_[i] && materials_[i]) {
      materials_[i] = std::make_shared<Material>(*materials_[i]);
      instanced_[i] = true;
      MaterialsChanged();
    }
  return materials_;
}

void Renderer::OnEnable() { gameObject().runtime().Service<RenderSystem>().Register(this); }
void Renderer::OnDisable() { gameObject().runtime().Service<RenderSystem>().Unregister(this); }

// An index out of range is ignored; the list does not grow.
void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

// Out of range gives a default Vector3.
Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

}  // namespace engine
