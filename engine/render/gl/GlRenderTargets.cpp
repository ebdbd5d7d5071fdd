/*
 * Keeps one framebuffer per render texture id: For makes or resizes it, ColorTextureOf looks it up
 * without creating one, and Collect drops the entries whose texture has gone.
 */
#include "engine/render/gl/GlRenderTargets.h"

namespace engine {

GlFramebuffer& GlRenderTargets::For(const std::shared_ptr<RenderTexture>& texture) {
  Entry& e = entries_[texture->id()];
  if (!e.framebuffer) e.framebuffer = std::make_unique<GlFramebuffer>();
  // Held weakly, so the map does not keep the texture alive and Collect can see it expire.
  e.texture = texture;
  e.framebuffer->Resize(texture->width, texture->height);
  return *e.framebuffer;
}

GLuint GlRenderTargets::ColorTextureOf(std::uint64_t textureId) const {
  auto it = entries_.find(textureId);
  return it == entries_.end() ? 0 : it->second.framebuffer->colorTexture();
}

void GlRenderTargets::Collect() {
  std::erase_if(entries_, [](const auto& kv) { return kv.second.texture.expired(); });
}

}  // namespace engine
