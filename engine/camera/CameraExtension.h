#pragma once
// Base of components that adjust a virtual camera's state: on the camera's object, called
// after each stage of its pipeline while enabled.

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

class VirtualCamera;

class CameraExtension : public Component {
 public:
  // `state` may be changed; `deltaTime` is the scaled frame time.
  virtual void PostPipelineStage(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                 float deltaTime) = 0;
};

}  // namespace engine
