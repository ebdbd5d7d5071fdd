#pragma once
// The GL program UI quads draw with: screen pixels in, one texture tinted by a colour, and
// the filled-image rule (the same as Image::FillCovers) applied per fragment.

#include <epoxy/gl.h>

#include "engine/math/Color.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// The vertex of a UI quad: screen pixels, texture coordinates, and the position across the
// quad (0..1 from its bottom left) that the fill rule reads.
struct GlUiVertex {
  float position[2];
  float uv[2];
  float local[2];

  static void BindLayout();
};

class GlUiProgram {
 public:
  GlUiProgram();
  ~GlUiProgram();
  GlUiProgram(const GlUiProgram&) = delete;
  GlUiProgram& operator=(const GlUiProgram&) = delete;

  bool valid() const { return program_ != 0; }
  void Use(int screenWidth, int screenHeight) const;
  void SetItem(Color color, const UiFill& fill) const;

 private:
  GLuint program_ = 0;
  GLint screen_ = -1, color_ = -1, texture_ = -1;
  GLint fillMethod_ = -1, fillOrigin_ = -1, fillClockwise_ = -1, fillAmount_ = -1;
};

}  // namespace engine
