/*
 * Compiles the mesh shader and feeds its uniforms. The vertex stage passes on eye-space and local
 * positions; the fragment stage cuts the ring, lights, adds the glow, applies fog and
 * premultiplies, in that order. The setters write to whichever program is current, so Use has to
 * come before them. Values stay in the program until set again, which lets lighting and fog be set
 * once for many draws.
 */
#include "engine/render/gl/GlMeshProgram.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlShader.h"

namespace engine {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out vec3 vNormal;
// The eye-space position, not its length: a length interpolated across a large face (a
// ground plane) is far too long in its middle, and fog would cover the whole face.
out vec3 vEye;
out vec3 vLocal;
void main() {
  vec4 eye = uView * (uModel * vec4(aPosition, 1.0));
  vLocal = aPosition;
  vColor = aColor;
  vNormal = uNormalMatrix * aNormal;
  vEye = eye.xyz;
  gl_Position = uProjection * eye;
}
)";

// The ring expects a quad from -0.5 to 0.5, doubled here to -1 to 1. atan(x, y) measures from the
// top: the right edge gives 90 degrees, and the left edge gives -90, moved to 270, so an angle of
// 180 shows the right half. Linear fog from 10 to 30 leaves half the surface colour at distance
// 20, and the minimum span avoids dividing by zero when start equals end. Premultiplying comes
// after fog, so the fog colour is scaled by alpha as well.
const char* kFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vNormal;
in vec3 vEye;
in vec3 vLocal;
uniform vec4 uBaseColor;
uniform int uRing;
uniform float uRingAngle;  // degrees shown, clockwise from the top
uniform float uRingInner;  // inner radius, a fraction of the half width
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform int uPremultiplied;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
out vec4 fragColor;
void main() {
  if (uRing == 1) {
    vec2 p = vLocal.xy * 2.0;
    float r = length(p);
    if (r > 1.0 || r < uRingInner) discard;
    float a = degrees(atan(p.x, p.y));
    if (a < 0.0) a += 360.0;
    if (a > uRingAngle) discard;
  }
  vec4 c = vColor * uBaseColor;
  vec3 rgb = c.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    rgb *= uAmbient + uLightColor * diffuse;
  }
  rgb += uEmission;
  float vDistance = length(vEye);
  float f = 1.0;
  if (uFogMode == 1) {
    float span = max(uFogParams.y - uFogParams.x, 1e-4);
    f = clamp((uFogParams.y - vDistance) / span, 0.0, 1.0);
  } else if (uFogMode == 2) {
    f = exp(-uFogParams.z * vDistance);
  } else if (uFogMode == 3) {
    float x = uFogParams.z * vDistance;
    f = exp(-x * x);
  }
  rgb = mix(uFogColor, rgb, f);
  if (uPremultiplied == 1) rgb *= c.a;
  fragColor = vec4(rgb, c.a);
}
)";

void Set(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

GlMeshProgram::GlMeshProgram() {
  program_ = LinkGlProgram(kVertex, kFragment, "GlMeshProgram");
  // The locations stay -1 after a failed link; callers check valid() before drawing.
  if (!program_) return;
  model_ = Loc("uModel");
  normalMatrix_ = Loc("uNormalMatrix");
  view_ = Loc("uView");
  projection_ = Loc("uProjection");
  baseColor_ = Loc("uBaseColor");
  lit_ = Loc("uLit");
  lightDir_ = Loc("uLightDir");
  lightColor_ = Loc("uLightColor");
  ambient_ = Loc("uAmbient");
  emission_ = Loc("uEmission");
  premultiplied_ = Loc("uPremultiplied");
  fogMode_ = Loc("uFogMode");
  fogColor_ = Loc("uFogColor");
  fogParams_ = Loc("uFogParams");
  ring_ = Loc("uRing");
  ringAngle_ = Loc("uRingAngle");
  ringInner_ = Loc("uRingInner");
}

GlMeshProgram::~GlMeshProgram() {
  if (program_) glDeleteProgram(program_);
}

GLint GlMeshProgram::Loc(const char* name) const { return glGetUniformLocation(program_, name); }

// Needed again whenever another program has been current, or the setters' values would go to that
// one.
void GlMeshProgram::Use() const { glUseProgram(program_); }

void GlMeshProgram::SetCamera(const Matrix4x4& view, const Matrix4x4& projection) const {
  glUniformMatrix4fv(view_, 1, GL_FALSE, view.m);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection.m);
}

void GlMeshProgram::SetLighting(Vector3 lightDirection, Color lightColor, Color ambient) const {
  // The direction is the way the light travels, which the shader negates; unit length makes the
  // dot product a plain cosine.
  Vector3 d = lightDirection.Normalized();
  glUniform3f(lightDir_, d.x, d.y, d.z);
  Set(lightColor_, lightColor);
  Set(ambient_, ambient);
}

void GlMeshProgram::SetFog(const RenderSettingsData& s) const {
  // Mode 0 matches no branch in the shader and leaves the surface colour as it is, so the colour
  // and distances sent below then have no effect.
  int mode = 0;
  if (s.fog) {
    switch (s.fogMode) {
      case FogMode::Linear: mode = 1; break;
      case FogMode::Exponential: mode = 2; break;
      case FogMode::ExponentialSquared: mode = 3; break;
    }
  }
  glUniform1i(fogMode_, mode);
  Set(fogColor_, s.fogColor);
  glUniform3f(fogParams_, s.fogStartDistance, s.fogEndDistance, s.fogDensity);
}

void GlMeshProgram::SetModel(const Matrix4x4& model) const {
  glUniformMatrix4fv(model_, 1, GL_FALSE, model.m);
  // Inverse transpose keeps normals perpendicular under non-uniform scale.
  Matrix4x4 inv = model.Inverse();
  // GL reads the array column by column, so swapping the indices of At is what does the
  // transposing. With a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still
  // perpendicular to the surface direction (1, -1, 0), which becomes (2, -1, 0).
  float n[9];
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) n[col * 3 + row] = inv.At(col, row);
  glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, n);
}

// The emission is added even when lit is false, so a surface without glow has to pass black.
void GlMeshProgram::SetSurface(Color baseColor, bool lit, Color emission, bool premultiplied) const {
  glUniform4f(baseColor_, baseColor.r, baseColor.g, baseColor.b, baseColor.a);
  glUniform1i(lit_, lit ? 1 : 0);
  Set(emission_, emission);
  glUniform1i(premultiplied_, premultiplied ? 1 : 0);
}

// The ring flag outlives the draw, so it must be switched off before the next ordinary surface.
void GlMeshProgram::SetRing(bool ring, float angleDegrees, float inner) const {
  glUniform1i(ring_, ring ? 1 : 0);
  glUniform1f(ringAngle_, angleDegrees);
  glUniform1f(ringInner_, inner);
}

}  // namespace engine
