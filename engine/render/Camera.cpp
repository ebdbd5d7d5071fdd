/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices from a camera's transform and lens fields. The screen conversions go through the
 * viewport ones, which work in the camera's local space, with pixel sizes taken from the target
 * texture if set, else from the screen. Enabling a camera or light registers it with RenderSystem,
 * and main() searches that camera list, so a disabled camera is not found.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"},
                  {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"},
                  {CameraClearFlags::Nothing, "Nothing"})

ENGINE_COMPONENT(Camera);
ENGINE_COMPONENT(Light);

// targetTexture is not among these fields, so it has to be assigned at run time.
void Camera::Serialize(Fields& f) {
  f("fieldOfView", fieldOfView);
  f("nearClipPlane", nearClipPlane);
  f("farClipPlane", farClipPlane);
  f("depth", depth);
  f("orthographic", orthographic);
  f("orthographicSize", orthographicSize);
  f("clearFlags", clearFlags);
  f("backgroundColor", backgroundColor);
  f("cullingMask", cullingMask);
}

void Light::Serialize(Fields& f) {
  f("color", color);
  f("intensity", intensity);
}

Camera* Camera::main() {
  for (Camera* c : Runtime::Current().Service<RenderSystem>().cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnEnable() { gameObject().runtime().Service<RenderSystem>().Register(this); }
void Light::OnEnable() { gameObject().runtime().Service<RenderSystem>().Register(this); }
void Light::OnDisable() { gameObject().runtime().Service<RenderSystem>().Unregister(this); }
void Camera::OnDisable() { gameObject().runtime().Service<RenderSystem>().Unregister(this); }

int Camera::pixelWidth() const {
  if (targetTexture) return targetTexture->width;
  return gameObject().runtime().Service<RenderSystem>().screenWidth();
}

int Camera::pixelHeight() const {
  if (targetTexture) return targetTexture->height;
  return gameObject().runtime().Service<RenderSystem>().screenHeight();
}

float Camera::aspect() const {
  int h = pixelHeight();
  // Both sizes are cast before dividing, so 1920 x 1080 gives about 1.78 and not 1. A height of
  // zero gives 1 instead of a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Camera space looks down -z (GL convention); the world's forward is +z.
  Matrix4x4 flip = Matrix4x4::TRS({}, Quaternion::identity(), {1, 1, -1});
  // Scale is fixed at one, so a scaled camera object does not stretch the view and the matrix
  // agrees with the point conversions, which use position and rotation alone.
  Matrix4x4 pose = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
  return flip * pose.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  float z = vp.z;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    // Viewport 0..1 becomes -1..1 and then half-extents: with orthographicSize 5, vp.y = 0.75
    // gives 0.5 * 5 = 2.5 above the centre. Depth does not affect x and y here.
    Vector3 local{(vp.x * 2 - 1) * w, (vp.y * 2 - 1) * h, z};
    return transform().position() + transform().rotation() * local;
  }
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // The visible half-height grows with depth: at 60 degrees and z = 10 it is tan(30) * 10, about
  // 5.77.
  Vector3 local{(vp.x * 2 - 1) * tanHalf * aspect() * z, (vp.y * 2 - 1) * tanHalf * z, z};
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return {(local.x / w + 1) * 0.5f, (local.y / h + 1) * 0.5f, local.z};
  }
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // A point in the camera's plane would divide by zero, so a tiny depth stands in for it. The
  // returned z stays the real one, and a negative z tells the caller that the point is behind the
  // camera, where x and y come out mirrored.
  float z = local.z != 0 ? local.z : 1e-6f;
  return {(local.x / (tanHalf * aspect() * z) + 1) * 0.5f, (local.y / (tanHalf * z) + 1) * 0.5f,
          local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  return ViewportToWorldPoint({w > 0 ? s.x / w : 0, h > 0 ? s.y / h : 0, s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

}  // namespace engine
