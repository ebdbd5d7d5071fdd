#include "engine/camera/CameraState.h"

namespace engine {

CameraState BlendStates(const CameraState& a, const CameraState& b, float t) {
  CameraState out;
  out.rawPosition = Vector3::LerpUnclamped(a.rawPosition, b.rawPosition, t);
  out.rawOrientation = Quaternion::Slerp(a.rawOrientation, b.rawOrientation, t);
  // A side without a lens of its own takes the other's.
  float fa = a.fieldOfView > 0 ? a.fieldOfView : b.fieldOfView;
  float fb = b.fieldOfView > 0 ? b.fieldOfView : a.fieldOfView;
  out.fieldOfView = fa + (fb - fa) * t;
  return out;
}

}  // namespace engine
