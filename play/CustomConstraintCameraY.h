#pragma once
// Keeps a virtual camera at or above a minimum height.

#include "engine/camera/CameraExtension.h"

class CustomConstraintCameraY : public engine::CameraExtension {
 public:
  float MinYPosition = 10.0f;

  void PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage, engine::CameraState& state,
                         float) override;
  void Serialize(engine::Fields& f) override;
};
