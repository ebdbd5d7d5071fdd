/*
 * Turns the textured lines of a camera view into world-space triangles and draws them, one draw
 * call per line, with a shader program of its own. Draw builds each strip with StripOf, sets the
 * tint, binds the main and noise textures through Bind, then streams the vertices into the shared
 * array strip_. TextureFor makes a GL copy of a texture on first use and keeps it in textures_
 * until Collect finds the source gone. Draw does not put the previous program back, so the caller
 * has to select its own again.
 */
#include "engine/render/gl/GlLineRenderer.h"

#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/render/gl/GlShader.h"

namespace engine {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uProjection * (uView * vec4(aPosition, 1.0));
}
)";

// Each has flag skips its sampler when there is no texture, so a line with neither still shows its
// vertex colour times the tint.
const char* kFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uMain;
uniform sampler2D uNoise;
uniform int uHasMain;
uniform int uHasNoise;
uniform vec4 uMainST;   // scale xy, offset zw (scroll included)
uniform vec4 uNoiseST;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec4 c = vColor * uTint;
  if (uHasMain == 1) c *= texture(uMain, vUv * uMainST.xy + uMainST.zw);
  if (uHasNoise == 1) c *= texture(uNoise, vUv * uNoiseST.xy + uNoiseST.zw);
  fragColor = c;
}
)";

struct LineVertex {
  float position[3];
  float color[4];
  float uv[2];

  // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
  // must be bound first. Locations 0, 1 and 2 and their float counts have to match the layout
  // lines in kVertex.
  static void Layout() {
    auto stride = static_cast<GLsizei>(sizeof(LineVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineVertex, uv)));
  }
};

LineVertex Make(Vector3 p, Color c, float u, float v) {
  return {{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {u, v}};
}

// The strip of a line, u measured along its whole length.
std::vector<LineVertex> StripOf(const LineItem& line, Vector3 eye) {
  std::vector<LineVertex> out;
  float total = 0;
  for (size_t i = 0; i + 1 < line.points.size(); ++i) total += (line.points[i + 1] - line.points[i]).Magnitude();
  // The negated test refuses a NaN length as well as zero, since either would spoil the divisions
  // by total below. Lines with fewer than two points end here too.
  if (!(total > 0)) return out;
  float half = std::max(line.width, 0.0f) * 0.5f, at = 0;
  for (size_t i = 0; i + 1 < line.points.size(); ++i) {
    Vector3 p0 = line.points[i], p1 = line.points[i + 1];
    float len = (p1 - p0).Magnitude();
    // The cross product is perpendicular to both the segment and the direction from its midpoint
    // to the eye, which turns the flat strip towards the camera.
    Vector3 side = Vector3::Cross(p1 - p0, eye - (p0 + p1) * 0.5f).Normalized() * half;
    // Points at 0, 1 and 4 along a line give lengths 1 and 3 and a total of 4, so u runs from 0 to
    // 0.25 on the first segment and from 0.25 to 1 on the second.
    float u0 = at / total, u1 = (at + len) / total;
    at += len;
    LineVertex a = Make(p0 - side, line.color, u0, 0), b = Make(p1 - side, line.color, u1, 0);
    LineVertex c = Make(p1 + side, line.color, u1, 1), d = Make(p0 + side, line.color, u0, 1);
    out.insert(out.end(), {a, b, c, a, c, d});
  }
  return out;
}

}  // namespace

GlLineRenderer::GlLineRenderer() : strip_(&LineVertex::Layout, false) {
  program_ = LinkGlProgram(kVertex, kFragment, "GlLineRenderer");
  // Without a program the uniform locations stay -1 and Draw returns at once.
  if (!program_) return;
  auto loc = [this](const char* n) { return glGetUniformLocation(program_, n); };
  view_ = loc("uView");
  projection_ = loc("uProjection");
  main_ = loc("uMain");
  noise_ = loc("uNoise");
  hasMain_ = loc("uHasMain");
  hasNoise_ = loc("uHasNoise");
  mainST_ = loc("uMainST");
  noiseST_ = loc("uNoiseST");
  tint_ = loc("uTint");
}

GlLineRenderer::~GlLineRenderer() {
  if (program_) glDeleteProgram(program_);
}

void GlLineRenderer::Collect() {
  // The entry holds only a weak reference, so caching a copy never keeps its source texture alive.
  std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
}

GLuint GlLineRenderer::TextureFor(const std::shared_ptr<Texture>& texture) {
  auto it = textures_.find(texture->id());
  if (it == textures_.end()) {
    GlTexture gl;
    if (auto* image = dynamic_cast<const Texture2D*>(texture.get())) {
      // Pixels in memory win over the path; the PNG file is only looked up when there are none.
      if (!image->pixels.empty()) {
        gl = GlTexture(image->pixels, image->width, image->height);
      } else if (!image->path.empty()) {
        auto file = Resources::Locate(image->path, {".png"});
        if (auto loaded = file ? PngFile::Load(file->string()) : nullptr)
          gl = GlTexture(loaded->pixels, loaded->width, loaded->height);
      }
    }
    if (!gl.id()) Log::Error("GlLineRenderer: texture '" + texture->name + "' has no pixels; the line draws without it");
    if (gl.id()) {
      // Beams tile their textures along their length.
      glBindTexture(GL_TEXTURE_2D, gl.id());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    // A failed load is stored too, with id 0, so the file search and the error are not repeated on
    // every frame.
    it = textures_.emplace(texture->id(), Entry{texture, std::move(gl)}).first;
  }
  return it->second.texture.id();
}

void GlLineRenderer::Bind(int unit, const LineTexture& t, GLint sampler, GLint has, GLint st, float time) {
  GLuint id = t.texture ? TextureFor(t.texture) : 0;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, id);
  glUniform1i(sampler, unit);
  glUniform1i(has, id ? 1 : 0);
  // Only the fraction matters to a repeating texture; keeping it small keeps float precision.
  float scroll = std::fmod(t.offset.x + t.scroll * time, 1.0f);
  // An offset of 0.25 with scroll 0.5 at time 10 makes 5.25 and is sent as 0.25. fmod keeps the
  // sign, so -5.25 becomes -0.25, which reads like 0.75 under GL_REPEAT. A scale.x of 4 repeats
  // the texture four times along the line.
  glUniform4f(st, t.scale.x, t.scale.y, scroll, t.offset.y);
}

void GlLineRenderer::Draw(const CameraView& view, float time) {
  if (!program_) return;
  bool any = false;
  // Looks for a textured line first, so a view without one changes no GL state.
  for (const LineItem& line : view.lines) any = any || line.textured();
  if (!any) return;
  glUseProgram(program_);
  glUniformMatrix4fv(view_, 1, GL_FALSE, view.view.m);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, view.projection.m);
  strip_.Bind();
  for (const LineItem& line : view.lines) {
    if (!line.textured()) continue;
    std::vector<LineVertex> strip = StripOf(line, view.position);
    if (strip.empty()) continue;
    Color tint = line.material ? line.material->color() : Color::white();
    glUniform4f(tint_, tint.r, tint.g, tint.b, tint.a);
    Bind(0, line.main, main_, hasMain_, mainST_, time);
    Bind(1, line.noise, noise_, hasNoise_, noiseST_, time);
    strip_.SetVertices(strip.data(), strip.size() * sizeof(LineVertex), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(strip.size()));
  }
  GlVertexArray::Unbind();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
