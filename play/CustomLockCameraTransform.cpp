/*
 * Samples a start pose on enabling, then replaces both position and orientation at the Finalize
 * stage.
 */
#include "play/CustomLockCameraTransform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(CustomLockCameraTransform);

void CustomLockCameraTransform::OnEnable() {
  engine::Camera* main = engine::Camera::main();
  // Without a main camera, this object's own transform serves as the start.
  engine::Transform& from = main ? main->transform() : transform();
  position = from.position();
  rotation = from.rotation();
  destPosition = position + from.forward() * 3;
}

void CustomLockCameraTransform::PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage,
                                                  engine::CameraState& state, float deltaTime) {
  if (stage != engine::CameraStage::Finalize) return;
  // Covers a share of the remaining distance per call: 4 percent at 0.02 s. The clamp stops a
  // frame longer than 0.5 s from overshooting.
  position += (destPosition - position) * std::clamp(2 * deltaTime, 0.0f, 1.0f);
  state.rawPosition = position;
  state.rawOrientation = rotation;
}
