/*
 * Moves images between PNG files and RGBA memory through temporary SDL surfaces. Load decodes the
 * file, lets SurfaceToTexture copy the pixels out and stamps the path on the result; Save wraps
 * the caller's bytes in a surface and encodes it. Each surface is freed before its method returns.
 */
#include "engine/platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SurfaceImage.h"

namespace engine {

std::shared_ptr<Texture2D> PngFile::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("PngFile: cannot read " + path + ": " + IMG_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture2D> texture = SurfaceToTexture(loaded);
  // The texture holds its own copy of the pixels, so the surface can go whether or not the
  // conversion worked.
  SDL_FreeSurface(loaded);
  if (!texture) {
    Log::Error("PngFile: cannot convert " + path + ": " + SDL_GetError());
    return nullptr;
  }
  texture->path = path;
  return texture;
}

bool PngFile::Save(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                   int height) {
  // The surface below trusts the pointer and sizes it is given, so a short buffer would be read
  // past its end. A 540x960 image needs 540 * 960 * 4 = 2073600 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("PngFile: " + std::to_string(rgba.size()) + " bytes are not a " +
               std::to_string(width) + "x" + std::to_string(height) + " image, " + path +
               " not written");
    return false;
  }
  // SDL only reads through the pointer here; the copy keeps the caller's data const.
  std::vector<std::uint8_t> copy = rgba;
  // The surface borrows this memory rather than copying it, so the vector must outlive it. Rows
  // are packed, hence a pitch of width * 4.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("PngFile: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) Log::Error("PngFile: cannot write " + path + ": " + IMG_GetError());
  return ok;
}

}  // namespace engine
