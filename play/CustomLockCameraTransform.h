#pragma once
// A camera extension that, once enabled, holds the view where the main camera stood and eases
// it 3 m forward.

#include "engine/camera/CameraExtension.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class CustomLockCameraTransform : public engine::CameraExtension {
 public:
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 destPosition;

  void OnEnable() override;
  void PostPipelineStage(engine::VirtualCamera& camera, engine::CameraStage stage, engine::CameraState& state,
                         float deltaTime) override;
};
