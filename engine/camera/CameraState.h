#pragma once
// What a virtual camera computes each frame, and the stages of that computation.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Body places the camera, Aim turns it, Noise shakes it (none of ours does), Finalize is the
// last word: extensions that pin values act there.
enum class CameraStage { Body, Aim, Noise, Finalize };

struct CameraState {
  Vector3 rawPosition;
  Quaternion rawOrientation;
  float fieldOfView = 0;  // 0: the main camera keeps its own
};

// The pose `t` of the way from a to b (positions lerp, orientations slerp).
CameraState BlendStates(const CameraState& a, const CameraState& b, float t);

}  // namespace engine
