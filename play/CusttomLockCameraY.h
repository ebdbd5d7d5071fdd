#pragma once
// Holds a virtual camera at a fixed height above a followed object, lower or higher than it was.

#include "engine/camera/CameraExtension.h"
#include "engine/core/Ref.h"

class CusttomLockCameraY : public engine::CameraExtension {
 public:
  engine::Ref<engine::Transform> Follow;
  float FollowOffsetY = 10.0f;

  void PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage, engine::CameraState& state,
                         float) override;
  void Serialize(engine::Fields& f) override;
};
