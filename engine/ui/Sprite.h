#pragma once
// A picture for UI images: a texture file by resource path and the pixel rectangle in it.
// Loading the pixels is the window backend's job; here it is only a description.

#include <string>

#include "engine/ui/Rect.h"

namespace engine {

struct Sprite {
  std::string name;
  std::string texturePath;  // resource path without extension
  Rect rect;                // pixels inside the texture
  Vector2 pivot{0.5f, 0.5f};

  bool operator==(const Sprite&) const = default;
};

}  // namespace engine
