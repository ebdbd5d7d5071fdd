#pragma once
// Pins a virtual camera's orientation to its object's rotation at the time it was enabled.

#include "engine/camera/CameraExtension.h"

class CustomLockCameraRotation : public engine::CameraExtension {
 public:
  engine::Quaternion rotation = engine::Quaternion::identity();

  void OnEnable() override;
  void PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage, engine::CameraState& state,
                         float) override;
};
