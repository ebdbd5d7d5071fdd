/*
 * Renderer holds the materials and drawing options, while the mesh comes from a MeshFilter on the
 * same object. RenderSystem joins the two while the renderer is enabled, and treats LineRenderer
 * apart because it draws from its own points. Material changes go through setters that notify the
 * system; the public fields can be written directly.
 */
#pragma once
// Drawable components: the renderer base, mesh filter and renderer, line renderer.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes };
enum class ReflectionProbeUsage { Off, BlendProbes };

class Renderer : public Component {
 public:
  // The shared material: changing it changes every renderer that shares it.
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void set_sharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<MaterialPtr> m);
  // This renderer's own copy, made on first access (so edits stay local).
  MaterialPtr material();
  std::vector<MaterialPtr> materials();

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // RenderSystem assigns and clears renderSlot_ in Register and Unregister.
  friend class RenderSystem;
  void MaterialsChanged();

  std::vector<MaterialPtr> materials_;
  // Same length as materials_; true where the entry is this renderer's own copy. Each setter must
  // keep the two in step.
  std::vector<bool> instanced_;
  int renderSlot_ = -1;  // the render system's entry while registered
};

class MeshFilter : public Component {
 public:
  // Assigning this sends no notice: the system compares the mesh pointer and version on each
  // frame.
  MeshPtr sharedMesh;
  MeshPtr mesh() const { return sharedMesh; }
  void set_mesh(MeshPtr m) { sharedMesh = std::move(m); }

  void Serialize(Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
};

class MeshRenderer : public Renderer {};

class LineRenderer : public Renderer {
 public:
  // Starts with two points, both at the default Vector3.
  std::vector<Vector3> positions{Vector3{}, Vector3{}};
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  int positionCount() const { return static_cast<int>(positions.size()); }
  // A negative count empties the list; growing it adds default points and keeps the existing ones.
  void set_positionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;

  void Serialize(Fields& f) override;
};

}  // namespace engine
