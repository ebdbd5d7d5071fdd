/*
 * Draws a frame: every camera view goes into its own render texture or the screen, then the UI
 * goes on top at window size. With a render scale other than 1 the screen views are drawn into
 * scaled_ first and stretched to the window before the UI. Inside a view DrawView draws opaque
 * items, then lines and particles, then transparent items. These steps share GL state and the
 * uniforms of program_, so each one sets what it needs and undoes what would disturb the next.
 */
#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/sdl/TtfFontCache.h"
#include "engine/render/gl/GlMaterialState.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only by a value outside the enum.
  return GL_ONE;
}

// Covers the rotation and scale part of the matrix. Only the sign matters to the caller: a scale
// of (-1, 1, 1) gives -1, a mirrored model.
float Determinant3x3(const Matrix4x4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// World-space right and up of a camera: the first two rows of its view matrix.
Vector3 Row(const Matrix4x4& view, int r) { return {view.At(r, 0), view.At(r, 1), view.At(r, 2)}; }

// Takes the corners in order around the quad and splits it along the diagonal from a to c. The
// normal only fills the vertex format, as these quads are drawn unlit.
void PushQuad(std::vector<GlVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
  const Vector3 n{0, 0, -1};
  for (Vector3 p : {a, b, c, a, c, d}) out.push_back(GlVertex::Make(p, col, n));
}

// Camera-facing strips, as core GL has no wide lines.
void AppendLine(std::vector<GlVertex>& out, const LineItem& line, Vector3 eye) {
  // The material colour goes into the vertices because all plain lines and particles of a view
  // share one draw call.
  Color col = line.material ? Mul(line.color, line.material->color()) : line.color;
  float half = std::max(line.width, 0.0f) * 0.5f;
  for (size_t i = 0; i + 1 < line.points.size(); ++i) {
    Vector3 p0 = line.points[i], p1 = line.points[i + 1];
    // For a segment along x seen from -z, side points along +y; a width of 0.2 puts the edges 0.1
    // above and below the line.
    Vector3 side = Vector3::Cross(p1 - p0, eye - (p0 + p1) * 0.5f).Normalized() * half;
    PushQuad(out, p0 - side, p1 - side, p1 + side, p0 + side, col);
  }
}

void AppendParticle(std::vector<GlVertex>& out, const ParticleItem& p, Vector3 right, Vector3 up) {
  Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
  Vector3 c = p.position;
  PushQuad(out, c - r - u, c + r - u, c + r + u, c - r + u, p.color);
}

}  // namespace

GlRenderBackend::GlRenderBackend(int drawableWidth, int drawableHeight,
                                 std::shared_ptr<TtfFontCache> fonts)
    : width_(std::max(1, drawableWidth)),
      height_(std::max(1, drawableHeight)),
      ui_(fonts ? std::move(fonts) : std::make_shared<TtfFontCache>()),
      dynamic_(&GlVertex::BindLayout, false) {
  // Render still clears the screen and draws the UI in this case; only the views are skipped.
  if (!program_.valid()) Log::Error("GlRenderBackend: no mesh shader, frames stay empty");
}

GlRenderBackend::~GlRenderBackend() = default;

void GlRenderBackend::SetDrawableSize(int width, int height) {
  // Keeps the last usable size, so the viewport and the scaled target never get an empty one.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
}

float GlRenderBackend::EffectiveRenderScale(float requested) {
  // NaN, infinite, zero and negative requests mean full size, while 0.05 is raised to 0.1 and 3 is
  // lowered to 2.
  if (!std::isfinite(requested) || requested <= 0) return 1.0f;
  return std::clamp(requested, 0.1f, 2.0f);
}

void GlRenderBackend::Render(const FrameData& frame) {
  // Collecting comes before any drawing, because it may erase mesh buffers that DrawItems would
  // otherwise still point to.
  meshes_.Collect();
  targets_.Collect();
  lines_.Collect();
  float requested = frame.settings.renderScale;
  float scale = EffectiveRenderScale(requested);
  // NaN never equals itself, so without the second test a NaN scale would be logged on every
  // frame.
  bool sameAsWarned = requested == warnedScale_ || (std::isnan(requested) && std::isnan(warnedScale_));
  if (scale != requested && !sameAsWarned) {
    warnedScale_ = requested;
    Log::Warning("GlRenderBackend: render scale " + std::to_string(requested) + " used as " +
                 std::to_string(scale));
  }
  bool scaled = scale != 1.0f;
  int sw = width_, sh = height_;
  GLuint screen = 0;
  if (scaled) {
    // At scale 0.75 a window of 1280 by 720 is drawn at 960 by 540. The minimum of 1 matters for
    // tiny windows, where rounding could give 0.
    sw = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    sh = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    scaled_.Resize(sw, sh);
    screen = scaled_.fbo();
  }

  // Front faces wind clockwise on screen, as meshes are built.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so depth writes must be on before the clear below.
  glDepthMask(GL_TRUE);
  // A frame without a camera shows black, not the previous frame's leftovers.
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, sw, sh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (program_.valid()) {
    program_.Use();
    Color ambient = frame.settings.ambientLight;
    // The intensity scales the ambient light in every mode except Flat, which uses the colour as
    // it stands.
    if (frame.settings.ambientMode != AmbientMode::Flat) ambient = ambient * frame.settings.ambientIntensity;
    program_.SetLighting(frame.lightDirection, frame.lightColor, ambient);
    program_.SetFog(frame.settings);
    for (const CameraView& view : frame.views) {
      if (view.target) {
        // A render texture keeps its own size; the render scale applies only to views that go to
        // the screen.
        GlFramebuffer& fb = targets_.For(view.target);
        glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo());
        glViewport(0, 0, fb.width(), fb.height());
      } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
        glViewport(0, 0, sw, sh);
      }
      DrawView(view, frame);
    }
  }

  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, as GL allows linear filtering for colour but not for depth. It has to
    // happen before the UI, which would be overwritten otherwise.
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_CULL_FACE);
  // The UI is drawn at the window's full resolution, whatever the render scale.
  glViewport(0, 0, width_, height_);
  ui_.Draw(UiDrawList::Build(), targets_);
  GlVertexArray::Unbind();
  glUseProgram(0);
}

void GlRenderBackend::DrawView(const CameraView& view, const FrameData&) {
  glDepthMask(GL_TRUE);
  if (view.clearColor) {
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the picture of earlier views but drops their depth, so this view draws over them.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  program_.SetCamera(view.view, view.projection);
  glDisable(GL_BLEND);
  // Opaque items go first so that their depth hides the lines, particles and transparent items
  // behind them.
  DrawItems(view.opaque, false);
  DrawDynamic(view);
  DrawItems(view.transparent, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderBackend::DrawItems(const std::vector<DrawItem>& items, bool transparentList) {
  for (const DrawItem& item : items) {
    MaterialState state = DescribeMaterial(item.material.get());
    if (state.kind == ShaderKind::Skybox) continue;
    const GlMeshCache::Buffers* buffers = meshes_.Get(item.mesh);
    if (!buffers) continue;
    // An item in the opaque list still blends if its material is transparent. An opaque material
    // in the transparent list uses One and Zero, which simply overwrites.
    if (transparentList || state.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(ToGl(state.src), ToGl(state.dst));
    } else {
      glDisable(GL_BLEND);
    }
    glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
    Color base = item.material ? item.material->color() : Color::white();
    Color emission = Color::black();
    if (state.kind == ShaderKind::Breath && item.material) {
      // A slow glow pulse marks weak points.
      float pulse = 0.5f + 0.5f * std::sin(Time::time() * 2.0f * Mathf::PI / 1.5f);
      emission = item.material->GetColor("_BreathColor") * pulse;
    }
    // A mirroring transform turns the winding over.
    glFrontFace(Determinant3x3(item.model) < 0 ? GL_CCW : GL_CW);
    program_.SetModel(item.model);
    bool ring = state.kind == ShaderKind::Ring;
    program_.SetSurface(base, state.kind != ShaderKind::Unlit && !ring, emission, state.premultiplied);
    if (ring) {
      // A missing material is described as Lit, so a ring always has one to read from.
      float angle = item.material->HasProperty("_Angle") ? item.material->GetFloat("_Angle") : 360.0f;
      float inner = item.material->HasProperty("_InnerRadius") ? item.material->GetFloat("_InnerRadius") : 0.0f;
      program_.SetRing(true, std::isfinite(angle) ? angle : 360.0f, std::isfinite(inner) ? inner : 0.0f);
    }
    buffers->array.Bind();
    GLsizei count = buffers->indexCount;
    std::uintptr_t offset = 0;
    // A range of 60 indices from 120 starts at byte 480. An empty range, or one that runs past the
    // end, draws the whole mesh instead.
    if (item.range.count > 0 && item.range.start + item.range.count <= static_cast<std::uint32_t>(count)) {
      count = static_cast<GLsizei>(item.range.count);
      offset = item.range.start * sizeof(std::uint32_t);
    }
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    if (ring) program_.SetRing(false);
  }
  GlVertexArray::Unbind();
  // The last item may have been mirrored, so the usual winding is put back for the next draws.
  glFrontFace(GL_CW);
}

void GlRenderBackend::DrawDynamic(const CameraView& view) {
  // Gathers plain lines and particles into one batch in world space; textured lines are only noted
  // here and left to lines_.
  scratch_.clear();
  bool textured = false;
  for (const LineItem& line : view.lines) {
    if (line.textured())
      textured = true;
    else
      AppendLine(scratch_, line, view.position);
  }
  Vector3 right = Row(view.view, 0), up = Row(view.view, 1);
  for (const ParticleItem& p : view.particles) AppendParticle(scratch_, p, right, up);
  if (scratch_.empty() && !textured) return;
  // Strips and billboards face the camera either way round.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so solid objects hide these quads, but without depth writes the quads
  // do not cut holes in each other or in later transparent items.
  glDepthMask(GL_FALSE);
  if (!scratch_.empty()) {
    // The vertices are already in world space, and their colours already include the material,
    // hence the identity matrix and white base.
    program_.SetModel(Matrix4x4::identity());
    program_.SetSurface(Color::white(), false, Color::black(), false);
    dynamic_.Bind();
    dynamic_.SetVertices(scratch_.data(), scratch_.size() * sizeof(GlVertex), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
    GlVertexArray::Unbind();
  }
  if (textured) {
    lines_.Draw(view, Time::time());
    // The line renderer leaves its own program current, and the transparent items drawn next set
    // uniforms of this one.
    program_.Use();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Returns the window as tightly packed RGBA bytes, top row first. It reads the back buffer, so
// call it after Render and before the buffers are swapped.
std::vector<std::uint8_t> GlRenderBackend::ReadScreen() const {
  std::vector<std::uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads from the bottom row up.
  std::vector<std::uint8_t> out(rows.size());
  size_t stride = static_cast<size_t>(width_) * 4;
  // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.begin() + static_cast<long>(stride * (height_ - 1 - y)), stride,
                out.begin() + static_cast<long>(stride * y));
  // The window has no alpha of its own: the picture is opaque.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace engine
