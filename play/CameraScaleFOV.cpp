/*
 * Sets the main camera's field of view once on enabling, from the screen size at that moment; a
 * later size change takes effect only at the next enabling.
 */
#include "play/CameraScaleFOV.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

ENGINE_COMPONENT(CameraScaleFOV);

namespace {

// 1080 by 1920 gives about 1, and 1080 by 2400 gives 1.25. A size without area gives 1, which
// avoids a division by zero and means no widening.
float AspectScale(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  return (static_cast<float>(height) / static_cast<float>(width)) / 1.7777778f;
}

}  // namespace

void CameraScaleFOV::Serialize(engine::Fields& f) { f("UnScaledMainCameraFOV", UnScaledMainCameraFOV); }

float CameraScaleFOV::GetAspectScale() const { return AspectScale(engine::Screen::width(), engine::Screen::height()); }

float CameraScaleFOV::ScaledFOV(float unscaledFOV, int width, int height) {
  const float s = AspectScale(width, height);
  if (s <= 1.0f) return unscaledFOV;
  const float half = unscaledFOV * 0.5f * engine::Mathf::Deg2Rad;
  // The tangent of the half angle is scaled, not the angle, because the visible extent grows with
  // the tangent: 50 degrees at scale 1.25 becomes about 60.5, not 62.5.
  return 2.0f * std::atan(std::tan(half) * s) * engine::Mathf::Rad2Deg;
}

void CameraScaleFOV::OnEnable() {
  if (engine::Camera* cam = engine::Camera::main())
    cam->fieldOfView = ScaledFOV(UnScaledMainCameraFOV, engine::Screen::width(), engine::Screen::height());
}
