// The camera extensions that pin or constrain a virtual camera at its last stage.
#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "play/CustomConstraintCameraY.h"
#include "play/CustomLockCameraPosition.h"
#include "play/CustomLockCameraRotation.h"
#include "play/CustomLockCameraY.h"
#include "play/CusttomLockCameraY.h"
#include "play/GameLogic.h"

ENGINE_COMPONENT(CustomConstraintCameraY);
ENGINE_COMPONENT(CustomLockCameraY);
ENGINE_COMPONENT(CusttomLockCameraY);
ENGINE_COMPONENT(CustomLockCameraRotation);
ENGINE_COMPONENT(CustomLockCameraPosition);

using engine::CameraStage;
using engine::CameraState;

namespace {

// Prefers the camera held by GameLogic and falls back to the engine's main camera when there is no
// GameLogic or its Main is empty. The caller still checks the result for null.
engine::Camera* MainCamera() {
  GameLogic* logic = GameLogic::Instance();
  engine::Camera* cam = logic ? logic->Main.get() : nullptr;
  return cam ? cam : engine::Camera::main();
}

}  // namespace

void CustomConstraintCameraY::Serialize(engine::Fields& f) { f("MinYPosition", MinYPosition); }

void CustomConstraintCameraY::PostPipelineStage(engine::VirtualCamera&, CameraStage stage, CameraState& state, float) {
  // A floor, not a fixed height: with MinYPosition 10, a y of 7 becomes 10 and a y of 12 stays.
  // Acting only at Finalize lets it correct the height the earlier stages worked out.
  if (stage == CameraStage::Finalize) state.rawPosition.y = std::max(state.rawPosition.y, MinYPosition);
}

void CustomLockCameraY::Serialize(engine::Fields& f) { f("m_YPosition", m_YPosition); }

void CustomLockCameraY::PostPipelineStage(engine::VirtualCamera&, CameraStage stage, CameraState& state, float) {
  // The same floor as CustomConstraintCameraY: the camera can still rise above m_YPosition.
  if (stage == CameraStage::Finalize) state.rawPosition.y = std::max(state.rawPosition.y, m_YPosition);
}

void CusttomLockCameraY::Serialize(engine::Fields& f) {
  f("Follow", Follow);
  f("FollowOffsetY", FollowOffsetY);
}

void CusttomLockCameraY::PostPipelineStage(engine::VirtualCamera&, CameraStage stage, CameraState& state, float) {
  if (stage != CameraStage::Finalize) return;
  // Overwrites y instead of clamping it, so the camera goes down with the target as well as up: a
  // target at y 3 with offset 10 gives 13. Without a target the computed y stands.
  if (engine::Transform* follow = Follow.get()) state.rawPosition.y = follow->position().y + FollowOffsetY;
}

// Sampled on each enabling, so disabling and enabling again takes a fresh rotation.
void CustomLockCameraRotation::OnEnable() { rotation = transform().rotation(); }

void CustomLockCameraRotation::PostPipelineStage(engine::VirtualCamera&, CameraStage stage, CameraState& state,
                                                 float) {
  // Only the orientation is replaced; the position still comes from the pipeline.
  if (stage == CameraStage::Finalize) state.rawOrientation = rotation;
}

void CustomLockCameraPosition::OnEnable() {
  // Later moves of the main camera don't shift the pin. If no camera is found, the previous value
  // is kept.
  if (engine::Camera* cam = MainCamera()) position = cam->transform().position();
}

void CustomLockCameraPosition::PostPipelineStage(engine::VirtualCamera&, CameraStage stage, CameraState& state,
                                                 float) {
  if (stage == CameraStage::Finalize) state.rawPosition = position;
}

