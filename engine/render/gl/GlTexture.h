#pragma once
// One GL texture owned by value: uploaded from RGBA pixels, deleted with the object.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine {

class GlTexture {
 public:
  GlTexture() = default;
  // RGBA8 rows from the top; an empty texture when the size and pixels disagree.
  GlTexture(const std::vector<std::uint8_t>& rgba, int width, int height);
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  GLuint id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
