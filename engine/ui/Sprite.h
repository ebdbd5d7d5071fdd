#pragma once
// A picture for UI images: a texture file by resource path and the pixel rectangle in it.
// Loading the pixels is the window backend's job; here it is only a description.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Rect.h"

namespace engine {

struct Sprite {
  std::string name;
  std::string texturePath;  // resource path without extension
  Rect rect;                // pixels inside the texture
  Vector2 pivot{0.5f, 0.5f};

  // A sprite covering the whole texture "<path>.png"; nothing (logged) when it is missing.
  static std::optional<Sprite> Load(std::string_view path);

  bool operator==(const Sprite&) const = default;
};

}  // namespace engine
