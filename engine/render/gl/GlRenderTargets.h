#pragma once
// Framebuffers behind render textures, keyed by texture id and freed with the texture.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlFramebuffer.h"

namespace engine {

class GlRenderTargets {
 public:
  // The texture's framebuffer, made or resized to the texture's current size.
  GlFramebuffer& For(const std::shared_ptr<RenderTexture>& texture);
  // The colour texture a render texture was drawn into, 0 if it has not been drawn.
  GLuint ColorTextureOf(std::uint64_t textureId) const;
  void Collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<RenderTexture> texture;
    std::unique_ptr<GlFramebuffer> framebuffer;
  };
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
