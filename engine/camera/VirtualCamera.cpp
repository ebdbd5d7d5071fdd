/*
 * Computes a camera's pose once per update and writes it back to the camera's own object. The pose
 * starts from the object's transform, is moved by an enabled CameraFollow, turned towards the
 * look-at target and handed to the extensions after each stage. Enabling and disabling only notify
 * the director, which is also asked who is live.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraExtension.h"
#include "engine/camera/CameraFollow.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(VirtualCamera);

void VirtualCamera::Serialize(Fields& f) {
  f("priority", priority);
  f("follow", follow);
  f("lookAt", lookAt);
  f("fieldOfView", fieldOfView);
  f("blendIn", blendIn);
}

void VirtualCamera::OnEnable() { CameraDirector::Get().Activated(*this); }
void VirtualCamera::OnDisable() { CameraDirector::Get().Deactivated(*this); }

bool VirtualCamera::IsLive() const { return CameraDirector::Get().LiveCamera() == this; }

const CameraState& VirtualCamera::UpdateState(float deltaTime, bool fresh) {
  CameraState s;
  // UpdateState wrote its last result to this transform, so damping carries on from there unless
  // something moved the object since.
  s.rawPosition = transform().position();
  s.rawOrientation = transform().rotation();
  s.fieldOfView = fieldOfView;

  auto* body = GetComponent<CameraFollow>();
  if (body && body->enabled() && follow)
    s.rawPosition = body->Place(*follow, s.rawPosition, deltaTime, fresh);
  RunExtensions(CameraStage::Body, s, deltaTime);

  if (lookAt) {
    Vector3 towards = lookAt->position() - s.rawPosition;
    // A target within 0.0001 units (1e-8 squared) gives no usable direction, so the object's own
    // rotation stands.
    if (towards.SqrMagnitude() > 1e-8f) s.rawOrientation = Quaternion::LookRotation(towards);
  }
  RunExtensions(CameraStage::Aim, s, deltaTime);
  RunExtensions(CameraStage::Noise, s, deltaTime);
  RunExtensions(CameraStage::Finalize, s, deltaTime);

  s.rawOrientation = s.rawOrientation.Normalized();
  transform().SetPositionAndRotation(s.rawPosition, s.rawOrientation);
  state_ = s;
  return state_;
}

void VirtualCamera::RunExtensions(CameraStage stage, CameraState& state, float deltaTime) {
  // By reference: an extension may disable another, or itself.
  std::vector<Ref<CameraExtension>> extensions;
  for (CameraExtension* e : gameObject().GetComponents<CameraExtension>()) extensions.emplace_back(e);
  // Checked at each call, so a change made by an earlier extension counts within the same stage.
  for (auto& e : extensions)
    if (e && e->isActiveAndEnabled()) e->PostPipelineStage(*this, stage, state, deltaTime);
}

}  // namespace engine
