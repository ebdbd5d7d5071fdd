/*
 * Walks the UI draw list in order and draws a quad per item, blended over what the framebuffer
 * already holds. Draw sets the GL state once, then for each item updates the scissor, finds a
 * texture by the item's kind and passes it with its texture rectangle to DrawQuad. Later items
 * cover earlier ones, since depth testing is off. At the end Draw restores depth and blend state
 * for the 3D passes and tells the texture cache that the frame is over.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderTargets.h"

namespace engine {
namespace {

// Our images are stored from the top row, GL reads from the bottom: v runs the other way.
Rect TopDown(Rect uv) { return {uv.x, 1 - uv.y, uv.width, -uv.height}; }

// Pixels to 0..1 coordinates, with y still counted from the picture's bottom. A 32 by 32 sprite at
// (64, 0) in a 128 by 64 image gives {0.5, 0, 0.25, 0.5}, which TopDown turns into {0.5, 1, 0.25,
// -0.5}. An empty rectangle or unknown image size means the whole image.
Rect SpriteUv(const Rect& sprite, int width, int height) {
  if (sprite.width <= 0 || sprite.height <= 0 || width <= 0 || height <= 0) return {0, 0, 1, 1};
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  return {sprite.x / w, sprite.y / h, sprite.width / w, sprite.height / h};
}

}  // namespace

GlUiRenderer::GlUiRenderer(std::shared_ptr<TtfFontCache> fonts)
    : textures_(std::move(fonts)), quads_(&GlUiVertex::BindLayout, false) {
  if (!program_.valid()) Log::Error("GlUiRenderer: no UI shader, the UI is not drawn");
}

void GlUiRenderer::Draw(const UiDrawList& list, const GlRenderTargets& targets) {
  if (program_.valid() && !list.items.empty() && list.screenWidth > 0 && list.screenHeight > 0) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up: half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use(list.screenWidth, list.screenHeight);
    glActiveTexture(GL_TEXTURE0);
    quads_.Bind();
    // Mirrors the GL scissor switch, which is expected to be off on entry, so the state changes
    // just where clipping starts or stops.
    bool scissor = false;
    for (const UiDrawItem& item : list.items) {
      if (item.clipped != scissor) {
        scissor = item.clipped;
        if (scissor) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
      }
      if (scissor) {
        // Whole pixels that cover the clip rectangle's inside.
        auto x0 = static_cast<GLint>(std::floor(item.clip.xMin()));
        // Rounding outwards keeps partly covered edge pixels: x from 10.3 to 20.2 becomes 10 to
        // 21, a width of 11. Negative sizes are a GL error, hence the clamp to 0 below.
        auto y0 = static_cast<GLint>(std::floor(item.clip.yMin()));
        auto x1 = static_cast<GLint>(std::ceil(item.clip.xMax()));
        auto y1 = static_cast<GLint>(std::ceil(item.clip.yMax()));
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
      }
      switch (item.kind) {
        case UiDrawItem::Kind::Solid:
          DrawQuad(item, textures_.White().id, {0, 0, 1, 1});
          break;
        case UiDrawItem::Kind::Sprite: {
          GlUiTextures::Handle h = textures_.Sprite(item.texturePath);
          DrawQuad(item, h.id, TopDown(SpriteUv(item.spriteRect, h.width, h.height)));
          break;
        }
        case UiDrawItem::Kind::Texture:
          // The casts pick the source by the texture's real type. A null texture fails both and
          // draws nothing, as does a render texture with no framebuffer yet.
          if (dynamic_cast<const RenderTexture*>(item.texture)) {
            // Drawn by a camera this frame; framebuffer rows already run from the bottom.
            if (GLuint id = targets.ColorTextureOf(item.texture->id())) DrawQuad(item, id, item.uvRect);
          } else if (auto* image = dynamic_cast<const Texture2D*>(item.texture)) {
            // Textures loaded as resources carry only their size; their pixels load here.
            GLuint id = image->pixels.empty() && !image->path.empty() ? textures_.Sprite(image->path).id
                                                                       : textures_.Image(*image).id;
            DrawQuad(item, id, TopDown(item.uvRect));
          }
          break;
        case UiDrawItem::Kind::TextLine:
          if (GLuint id = textures_.TextLine(item.text, item.pixelSize).id)
            DrawQuad(item, id, TopDown({0, 0, 1, 1}));
          break;
      }
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    GlVertexArray::Unbind();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }
  // Runs even when nothing was drawn, so images and text lines are released when the UI becomes
  // empty. It also means Draw should run once per frame.
  textures_.EndFrame();
}

void GlUiRenderer::DrawQuad(const UiDrawItem& item, GLuint texture, Rect uv) {
  if (!texture) return;
  // The item's corners must come in this order: bottom left, top left, top right, bottom right.
  // The two triangles below share the diagonal from corner 0 to corner 2.
  const float local[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  GlUiVertex corner[4];
  for (int i = 0; i < 4; ++i) {
    float lx = local[i][0], ly = local[i][1];
    corner[i] = {{item.corners[i].x, item.corners[i].y},
                 {uv.x + uv.width * lx, uv.y + uv.height * ly},
                 {lx, ly}};
  }
  const GlUiVertex quad[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
  // Writes to the buffer that quads_.Bind() bound in Draw; a fresh store per quad leaves earlier
  // draws their own data.
  quads_.SetVertices(quad, sizeof quad, GL_STREAM_DRAW);
  program_.SetItem(item.color, item.fill);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace engine
