#pragma once
// PNG images in and out: sprites from resources, screenshots to disk (SDL2_image).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class PngFile {
 public:
  // RGBA pixels, rows from the top; null (logged) for a missing or damaged file.
  static std::shared_ptr<Texture2D> Load(const std::string& path);
  // Writes RGBA rows from the top; false (logged) when the size does not match or the
  // file cannot be written.
  static bool Save(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                   int height);
};

}  // namespace engine
