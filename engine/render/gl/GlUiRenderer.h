#pragma once
// Draws the frame's UI draw list over the 3D views: one textured, tinted quad per item.

#include <epoxy/gl.h>

#include <memory>

#include "engine/render/gl/GlUiProgram.h"
#include "engine/render/gl/GlUiTextures.h"
#include "engine/render/gl/GlVertexArray.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GlRenderTargets;
class TtfFontCache;

class GlUiRenderer {
 public:
  explicit GlUiRenderer(std::shared_ptr<TtfFontCache> fonts);
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Into the bound framebuffer, whose viewport covers the screen the list was built for.
  // Render textures come from `targets` (drawn earlier in the frame).
  void Draw(const UiDrawList& list, const GlRenderTargets& targets);
  const GlUiTextures& textures() const { return textures_; }

 private:
  void DrawQuad(const UiDrawItem& item, GLuint texture, Rect uv);

  GlUiProgram program_;
  GlUiTextures textures_;
  GlVertexArray quads_;
};

}  // namespace engine
