#pragma once
// What a frame hands to the drawing backend, and the backend interface (null or GL).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawItem {
  MeshPtr mesh;
  MaterialPtr material;
  Matrix4x4 model;
  bool castShadows = true;
  SubMesh range;  // the indices to draw; an empty run draws the whole mesh
};

// One texture of a line: u runs along the line (0 at its start, 1 at its end), v across it;
// the shader shows uv * scale + offset, the offset moving on by `scroll` along u per second.
struct LineTexture {
  std::shared_ptr<Texture> texture;  // null: none
  Vector2 scale = Vector2::one();
  Vector2 offset;
  float scroll = 0;
};

struct LineItem {
  std::vector<Vector3> points;  // world space
  float width = 0.1f;
  Color color = Color::white();
  MaterialPtr material;
  LineTexture main;   // the material's "_MainTex", scrolling by its float "_MainScroll"
  LineTexture noise;  // its "_Noise", scrolling by "_NoiseScroll"; multiplies the main one
  bool textured() const { return main.texture || noise.texture; }
};

struct ParticleItem {
  Vector3 position;
  float size = 0.2f;
  Color color = Color::white();
};

struct CameraView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  bool clearColor = true;
  Color background;
  std::shared_ptr<RenderTexture> target;  // null: the screen
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;  // back to front
  std::vector<LineItem> lines;
  std::vector<ParticleItem> particles;
};

struct FrameData {
  long long frame = 0;
  RenderSettingsData settings;
  Vector3 lightDirection{0.3f, -1.0f, 0.4f};
  Color lightColor = Color::white();
  std::vector<CameraView> views;  // in camera depth order
  std::uint64_t itemsVersion = 0;  // changes whenever the draw items are remade
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(const FrameData& frame) = 0;
  // GPU copies of meshes and textures still held (they go when the mesh is freed).
  virtual size_t ResidentMeshCount() const = 0;
};

// Headless: shows the last frame to tests and tracks residency as the GL backend would.
class NullRenderBackend : public RenderBackend {
 public:
  void Render(const FrameData& frame) override;
  size_t ResidentMeshCount() const override { return resident_.size(); }
  // The frame last rendered, valid until the next one is built.
  const FrameData& lastFrame() const { return last_ ? *last_ : empty_; }
  long long framesRendered() const { return frames_; }

 private:
  const FrameData* last_ = nullptr;
  FrameData empty_;
  long long frames_ = 0;
  std::uint64_t residentVersion_ = 0;
  std::unordered_map<std::uint64_t, std::weak_ptr<Mesh>> resident_;
};

}  // namespace engine
