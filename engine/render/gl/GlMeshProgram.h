#pragma once
// The one GL program every mesh, line and particle draws with: vertex colour, material
// colour, optional directional + ambient lighting, an optional glow, and fog.

#include <epoxy/gl.h>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct RenderSettingsData;

class GlMeshProgram {
 public:

  GlMeshProgram();
  ~GlMeshProgram();
  GlMeshProgram(const GlMeshProgram&) = delete;
  GlMeshProgram& operator=(const GlMeshProgram&) = delete;

  bool valid() const { return program_ != 0; }
  void Use() const;
  // Per camera: matrices, light and fog.
  void SetCamera(const Matrix4x4& view, const Matrix4x4& projection) const;
  void SetLighting(Vector3 lightDirection, Color lightColor, Color ambient) const;
  void SetFog(const RenderSettingsData& settings) const;
  // Per draw.
  void SetModel(const Matrix4x4& model) const;
  void SetSurface(Color baseColor, bool lit, Color emission, bool premultiplied) const;
  // A progress ring instead of the whole surface (see ShaderKind::Ring).
  void SetRing(bool ring, float angleDegrees = 360, float inner = 0) const;

 private:
  GLint Loc(const char* name) const;

  GLuint program_ = 0;
  GLint model_ = -1, normalMatrix_ = -1, view_ = -1, projection_ = -1;
  GLint baseColor_ = -1, lit_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1;
  GLint emission_ = -1, premultiplied_ = -1, fogMode_ = -1, fogColor_ = -1, fogParams_ = -1;
  GLint ring_ = -1, ringAngle_ = -1, ringInner_ = -1;
};

}  // namespace engine
