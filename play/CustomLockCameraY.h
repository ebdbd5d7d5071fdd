#pragma once
// Keeps a virtual camera at or above a fixed height.

#include "engine/camera/CameraExtension.h"

class CustomLockCameraY : public engine::CameraExtension {
 public:
  float m_YPosition = 10.0f;

  void PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage, engine::CameraState& state,
                         float) override;
  void Serialize(engine::Fields& f) override;
};
