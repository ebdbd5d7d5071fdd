#pragma once
// Draws each frame's camera views with OpenGL 3.3 core (meshes, lines, particles, render
// textures, the render scale), then the UI over them. Needs a current GL context for its
// whole life.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlFramebuffer.h"
#include "engine/render/gl/GlLineRenderer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlMeshProgram.h"
#include "engine/render/gl/GlRenderTargets.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/render/gl/GlVertex.h"

namespace engine {

class TtfFontCache;

class GlRenderBackend : public RenderBackend {
 public:
  // Texts use `fonts`; without it the backend finds the system font itself.
  GlRenderBackend(int drawableWidth, int drawableHeight, std::shared_ptr<TtfFontCache> fonts = nullptr);
  ~GlRenderBackend() override;

  // The window's drawable size in pixels.
  void SetDrawableSize(int width, int height);
  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }

  void Render(const FrameData& frame) override;
  size_t ResidentMeshCount() const override { return meshes_.size(); }
  size_t ResidentRenderTargetCount() const { return targets_.size(); }
  const GlUiTextures& uiTextures() const { return ui_.textures(); }
  // The GL texture a camera rendered a render texture into (0 if none yet).
  GLuint RenderTextureHandle(std::uint64_t textureId) const { return targets_.ColorTextureOf(textureId); }

  // The window's last drawn picture, RGBA rows from the top. Call before the buffers swap.
  std::vector<std::uint8_t> ReadScreen() const;

  // The render scale actually used: invalid values read as 1, others are kept in 0.1..2.
  static float EffectiveRenderScale(float requested);

 private:
  void DrawView(const CameraView& view, const FrameData& frame);
  void DrawItems(const std::vector<DrawItem>& items, bool transparent);
  void DrawDynamic(const CameraView& view);

  int width_;
  int height_;
  GlMeshProgram program_;
  GlMeshCache meshes_;
  GlLineRenderer lines_;
  GlRenderTargets targets_;
  GlUiRenderer ui_;
  GlFramebuffer scaled_;
  GlVertexArray dynamic_;  // lines and particles, refilled every frame
  std::vector<GlVertex> scratch_;
  float warnedScale_ = 1.0f;
};

}  // namespace engine
