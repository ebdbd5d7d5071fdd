/*
 * Owns an off-screen target made of a colour texture and a combined depth and stencil buffer.
 * Resize builds all three GL objects and Release deletes them, so both, and the destructor, need
 * the GL context current.
 */
#include "engine/render/gl/GlFramebuffer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

GlFramebuffer::~GlFramebuffer() { Release(); }

void GlFramebuffer::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release harmless and force the next Resize to build.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

void GlFramebuffer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Sizes are compared after clamping, so asking for 0 by 0 twice builds a 1 by 1 target once.
  if (fbo_ && width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  // The null pointer allocates storage without uploading pixels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlFramebuffer: incomplete target " + std::to_string(width) + "x" +
               std::to_string(height) + " (status " + std::to_string(status) + ")");
  // Leaves the default framebuffer bound, not the one bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
