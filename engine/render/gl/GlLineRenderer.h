#pragma once
// Draws the textured lines of a view (laser beams): camera-facing strips whose main and noise
// textures tile by their scale and scroll along the line. Plain lines stay with the backend's
// coloured strips.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlVertexArray.h"

namespace engine {

class GlLineRenderer {
 public:
  GlLineRenderer();
  ~GlLineRenderer();
  GlLineRenderer(const GlLineRenderer&) = delete;
  GlLineRenderer& operator=(const GlLineRenderer&) = delete;

  // Blending and depth state as the backend sets it for see-through strips.
  void Draw(const CameraView& view, float time);
  // Frees the copies of textures that no longer exist.
  void Collect();
  size_t textureCount() const { return textures_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    GlTexture texture;
  };
  // The GL copy of a texture (0 when it has no pixels to show).
  GLuint TextureFor(const std::shared_ptr<Texture>& texture);
  void Bind(int unit, const LineTexture& t, GLint sampler, GLint has, GLint st, float time);

  GLuint program_ = 0;
  GLint view_ = -1, projection_ = -1, main_ = -1, noise_ = -1, hasMain_ = -1, hasNoise_ = -1;
  GLint mainST_ = -1, noiseST_ = -1, tint_ = -1;
  GlVertexArray strip_;
  std::unordered_map<std::uint64_t, Entry> textures_;
};

}  // namespace engine
