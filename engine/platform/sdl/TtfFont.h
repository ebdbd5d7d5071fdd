#pragma once
// One font face at one size (SDL2_ttf): measures and renders UTF-8 text into RGBA images.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFont {
 public:
  // Null (logged) when the file is no font or the size is not positive.
  static std::unique_ptr<TtfFont> Open(const std::string& path, int pixelSize);
  ~TtfFont();
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;

  int pixelSize() const { return size_; }
  int lineHeight() const;
  // Size of one line in pixels.
  Vector2 Measure(const std::string& utf8) const;
  // One line, white glyphs tinted by `color`, rows from the top. Empty text: a 0x0 image.
  std::shared_ptr<Texture2D> Render(const std::string& utf8, Color color) const;

 private:
  TtfFont(TTF_Font* font, int size) : font_(font), size_(size) {}
  TTF_Font* font_;
  int size_;
};

}  // namespace engine
