#pragma once
// A perspective or orthographic camera, and the projections between screen and world.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // lower draws first
  bool orthographic = false;
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  unsigned cullingMask = 0xffffffffu;
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Screen points are in pixels from the bottom left; z is the distance from the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};

// A directional light for the simple lit shader.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1.0f;

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
