#pragma once
// The textures UI quads sample: sprites by resource path (loaded and uploaded once), scene
// images by texture id and rendered text lines, the last two freed once a frame no longer
// draws them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

class TtfFontCache;

class GlUiTextures {
 public:
  struct Handle {
    GLuint id = 0;  // 0: nothing to draw
    int width = 0, height = 0;
  };

  explicit GlUiTextures(std::shared_ptr<TtfFontCache> fonts);

  // One opaque white pixel: plain colour quads and sprites that did not load.
  Handle White() const { return Of(white_); }
  // A PNG under the resources folder; white (logged once per path) when it is missing or damaged.
  Handle Sprite(const std::string& resourcePath);
  // Pixels of a scene texture, rows from the top; white when it has none.
  Handle Image(const Texture2D& texture);
  // One line of white glyphs at a pixel size; nothing when no font is installed.
  Handle TextLine(const std::string& utf8, int pixelSize);
  // Frees images and text lines the frame did not use.
  void EndFrame();

  size_t spriteCount() const { return sprites_.size(); }
  size_t transientCount() const { return images_.size() + lines_.size(); }

 private:
  struct Transient {
    GlTexture texture;
    long long lastUse = 0;
  };
  static Handle Of(const GlTexture& t) { return {t.id(), t.width(), t.height()}; }

  std::shared_ptr<TtfFontCache> fonts_;
  GlTexture white_;
  std::unordered_map<std::string, GlTexture> sprites_;  // an empty texture: failed, drawn white
  std::unordered_map<std::uint64_t, Transient> images_;
  std::map<std::pair<int, std::string>, Transient> lines_;
  long long frame_ = 0;
};

}  // namespace engine
