/*
 * Converts a surface to four-byte RGBA and copies it into a texture with tightly packed rows,
 * freeing only the converted surface.
 */
#include "engine/platform/sdl/SurfaceImage.h"

#include <SDL.h>

#include <cstring>

namespace engine {

std::shared_ptr<Texture2D> SurfaceToTexture(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  auto image = std::make_shared<Texture2D>();
  image->width = rgba->w;
  image->height = rgba->h;
  size_t row = static_cast<size_t>(rgba->w) * 4;
  image->pixels.resize(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // SDL may pad its rows, so one block copy would skew the picture. With 20-byte rows and a pitch
  // of 24, row 2 is read at byte 48 and written at byte 40.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image->pixels.data() + row * static_cast<size_t>(y),
                src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
