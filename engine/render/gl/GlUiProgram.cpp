/*
 * Supplies the vertex layout, shaders and uniforms that put a tinted, optionally part-filled quad
 * on the screen. The constructor links the program and looks up its uniforms once. Use must run
 * before SetItem, because glUniform calls write to the program that is current; after that SetItem
 * is enough between quads of the same list. The fragment shader discards what the fill rule leaves
 * out and multiplies the texel by the colour.
 */
#include "engine/render/gl/GlUiProgram.h"

#include <cstddef>

#include "engine/render/gl/GlShader.h"

namespace engine {
namespace {

// Maps pixels to clip space with the origin at the bottom left: on an 800 by 600 screen (0, 0)
// becomes (-1, -1) and (400, 300) becomes (0, 0).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Covers() mirrors Image::FillCovers; keep the two in step.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMethod;  // -1: not filled
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform float uFillAmount;
out vec4 fragColor;
bool Covers(vec2 p) {
  float a = uFillAmount;
  if (uFillMethod < 0 || a >= 1.0) return true;
  if (uFillMethod == 0) return uFillOrigin == 1 ? p.x >= 1.0 - a : p.x <= a;
  if (uFillMethod == 1) return uFillOrigin == 1 ? p.y >= 1.0 - a : p.y <= a;
  if (uFillMethod != 4) return true;
  vec2 d = p - vec2(0.5);
  if (d.x == 0.0 && d.y == 0.0) return true;
  int o = clamp(uFillOrigin, 0, 3);
  float origin = o == 0 ? -90.0 : o == 1 ? 0.0 : o == 2 ? 90.0 : 180.0;
  float angle = degrees(atan(d.y, d.x));
  float swept = uFillClockwise == 1 ? origin - angle : angle - origin;
  swept = mod(swept, 360.0);
  return swept <= a * 360.0;
}
void main() {
  if (!Covers(vLocal)) discard;
  fragColor = texture(uTexture, vUv) * uColor;
}
)";

}  // namespace

void GlUiVertex::BindLayout() {
  auto stride = static_cast<GLsizei>(sizeof(GlUiVertex));
  const std::size_t offsets[] = {offsetof(GlUiVertex, position), offsetof(GlUiVertex, uv),
                                 offsetof(GlUiVertex, local)};
  // Slots 0, 1 and 2 must match the layout locations in kVertex. Each attribute is two floats, so
  // the offsets are 0, 8 and 16 in a 24 byte vertex.
  for (GLuint slot = 0; slot < 3; ++slot) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[slot]));
  }
}

GlUiProgram::GlUiProgram() {
  program_ = LinkGlProgram(kVertex, kFragment, "GlUiProgram");
  if (!program_) return;
  screen_ = glGetUniformLocation(program_, "uScreen");
  color_ = glGetUniformLocation(program_, "uColor");
  texture_ = glGetUniformLocation(program_, "uTexture");
  fillMethod_ = glGetUniformLocation(program_, "uFillMethod");
  fillOrigin_ = glGetUniformLocation(program_, "uFillOrigin");
  fillClockwise_ = glGetUniformLocation(program_, "uFillClockwise");
  fillAmount_ = glGetUniformLocation(program_, "uFillAmount");
}

GlUiProgram::~GlUiProgram() {
  if (program_) glDeleteProgram(program_);
}

void GlUiProgram::Use(int screenWidth, int screenHeight) const {
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // The sampler reads texture unit 0, so quads must bind their texture with GL_TEXTURE0 active.
  glUniform1i(texture_, 0);
}

void GlUiProgram::SetItem(Color color, const UiFill& fill) const {
  glUniform4f(color_, color.r, color.g, color.b, color.a);
  // -1 makes Covers() accept every fragment. Otherwise method 0 with amount 0.3 keeps x <= 0.3, or
  // x >= 0.7 with origin 1. Method 4 sweeps an angle: with origin 0, clockwise and amount 0.25,
  // the left edge (180 degrees) gives mod(-90 - 180, 360) = 90 and is kept, the right edge (0
  // degrees) gives 270 and is dropped.
  glUniform1i(fillMethod_, fill.active ? static_cast<int>(fill.method) : -1);
  glUniform1i(fillOrigin_, fill.origin);
  glUniform1i(fillClockwise_, fill.clockwise ? 1 : 0);
  glUniform1f(fillAmount_, fill.amount);
}

}  // namespace engine
