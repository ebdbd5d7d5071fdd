/*
 * Wraps one SDL_ttf face whose lifetime also holds one count of the library. Open takes the count
 * and the face together, and the destructor gives both back. Render draws through a temporary
 * surface that SurfaceToTexture copies, so images do not depend on the font afterwards.
 */
#include "engine/platform/sdl/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>


#include "engine/core/Log.h"
#include "engine/platform/sdl/SurfaceImage.h"

namespace engine {

std::unique_ptr<TtfFont> TtfFont::Open(const std::string& path, int pixelSize) {
  if (pixelSize <= 0) {
    Log::Error("TtfFont: size " + std::to_string(pixelSize) + " for " + path + " is not positive");
    return nullptr;
  }
  if (TTF_Init() != 0) {  // counted: every open font holds one
    Log::Error(std::string("TtfFont: SDL_ttf does not start: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    Log::Error("TtfFont: cannot open " + path + ": " + TTF_GetError());
    // No object exists to return the count later, so it is returned here.
    TTF_Quit();
    return nullptr;
  }
  return std::unique_ptr<TtfFont>(new TtfFont(font, pixelSize));
}

TtfFont::~TtfFont() {
  // The face must close first, because the last TTF_Quit shuts down the library it belongs to.
  TTF_CloseFont(font_);
  TTF_Quit();
}

int TtfFont::lineHeight() const { return TTF_FontLineSkip(font_); }

Vector2 TtfFont::Measure(const std::string& utf8) const {
  int w = 0, h = 0;
  // Empty text measures 0 high as well as 0 wide, not one line high.
  if (utf8.empty() || TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Never returns null: on failure the result is an image without pixels that still carries the text
// as its name. The colour is baked into the pixels, so another colour needs another render.
std::shared_ptr<Texture2D> TtfFont::Render(const std::string& utf8, Color color) const {
  auto image = std::make_shared<Texture2D>();
  image->name = utf8;
  if (utf8.empty()) return image;
  Color32 c = Color32::FromColor(color);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
  if (!glyphs) {
    Log::Error("TtfFont: cannot render \"" + utf8 + "\": " + TTF_GetError());
    return image;
  }
  std::shared_ptr<Texture2D> converted = SurfaceToTexture(glyphs);
  SDL_FreeSurface(glyphs);
  if (!converted) return image;
  converted->name = utf8;
  return converted;
}

}  // namespace engine
