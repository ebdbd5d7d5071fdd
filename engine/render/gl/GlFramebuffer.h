#pragma once
// An off-screen colour + depth target: a camera's render texture or the scaled scene.

#include <epoxy/gl.h>

namespace engine {

class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // (Re)allocates storage when the size changes; sizes below 1 are raised to 1.
  void Resize(int width, int height);
  GLuint fbo() const { return fbo_; }
  GLuint colorTexture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
