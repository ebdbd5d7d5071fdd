#pragma once
// Copies an SDL surface of any format into an RGBA texture image.

#include <memory>

#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

// Null when SDL cannot convert the surface; the surface stays the caller's.
std::shared_ptr<Texture2D> SurfaceToTexture(SDL_Surface* surface);

}  // namespace engine
