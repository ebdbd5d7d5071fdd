#pragma once
// Pins a virtual camera where the level's main camera stood when it was enabled.

#include "engine/camera/CameraExtension.h"

class CustomLockCameraPosition : public engine::CameraExtension {
 public:
  engine::Vector3 position;

  void OnEnable() override;
  void PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage, engine::CameraState& state,
                         float) override;
};
