#pragma once
// Textures: images loaded from resources (pixels kept for the GL backend) and render targets.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture();
  virtual ~Texture() = default;
  int width = 0;
  int height = 0;
  std::string name;
  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
};

// RGBA8 pixels in rows from the top.
class Texture2D : public Texture {
 public:
  std::vector<std::uint8_t> pixels;
  std::string path;  // resource path it came from, if any
};

// A texture a camera renders into (the model-preview rig).
class RenderTexture : public Texture {
 public:
  RenderTexture(int w, int h) {
    width = w;
    height = h;
  }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
