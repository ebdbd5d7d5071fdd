/*
 * Keeps the active virtual cameras, chooses one each frame and writes its state to the main
 * camera. UpdateCameras refreshes the target groups, picks the live camera, sets up a cut or blend
 * if it changed, computes the state and hands it to Drive. The last output is remembered, so a
 * blend can start from it when the outgoing camera cannot be used.
 */
#include "engine/camera/CameraDirector.h"

#include <algorithm>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

CameraDirector& CameraDirector::Get() { return Runtime::Current().Service<CameraDirector>(); }

void CameraDirector::Activated(VirtualCamera& camera) {
  // Dropping an existing entry first avoids duplicates and gives a reactivated camera the newest
  // number, which wins ties.
  Deactivated(camera);
  cameras_.push_back({&camera, ++activations_});
}

void CameraDirector::Deactivated(VirtualCamera& camera) {
  std::erase_if(cameras_, [&camera](const Entry& e) { return e.camera == &camera; });
}

void CameraDirector::Remove(CameraTargetGroup& group) { std::erase(groups_, &group); }

VirtualCamera* CameraDirector::LiveCamera() const {
  const Entry* best = nullptr;
  for (const Entry& e : cameras_) {
    if (!best || e.camera->priority > best->camera->priority ||
        (e.camera->priority == best->camera->priority && e.activation > best->activation))
      best = &e;
  }
  return best ? best->camera : nullptr;
}

float CameraDirector::BlendWeight() const {
  if (!blending_ || blendSeconds_ <= 0) return 1;
  // With a 0.5 s blend, 0.25 s elapsed feeds 0.5 into the ease curve.
  return EvaluateEase(blendEase, std::clamp(blendElapsed_ / blendSeconds_, 0.0f, 1.0f));
}

void CameraDirector::OnLateUpdate() { UpdateCameras(Time::deltaTime(), Time::unscaledDeltaTime()); }

void CameraDirector::UpdateCameras(float deltaTime, float unscaledDeltaTime) {
  // Iterates over a copy, so a group added or removed during a Refresh does not invalidate the
  // loop.
  for (CameraTargetGroup* g : std::vector<CameraTargetGroup*>(groups_)) g->Refresh();

  VirtualCamera* live = LiveCamera();
  if (!live) {
    // output_ is kept, so the next camera to go live can still blend from the last view.
    live_.reset();
    blending_ = false;
    return;
  }
  bool changed = live_.get() != live;
  if (changed) {
    // A negative blendIn means the camera has no preference and takes the default; 0 is a
    // deliberate cut.
    float seconds = live->blendIn >= 0 ? live->blendIn : defaultBlendSeconds;
    if (hasOutput_ && seconds > 0) {
      // Blend from the outgoing camera while it stays active, else from where we were.
      VirtualCamera* previous = blending_ ? nullptr : live_.get();
      outgoing_ = previous && previous->isActiveAndEnabled() ? previous : nullptr;
      from_ = output_;
      blending_ = true;
      blendElapsed_ = 0;
      blendSeconds_ = seconds;
    } else {
      blending_ = false;
      outgoing_.reset();
    }
    live_ = live;
  }

  CameraState target = live->UpdateState(deltaTime, changed);
  if (blending_) {
    // Blends run on real time: slow motion does not drag a cut out.
    blendElapsed_ += unscaledDeltaTime;
    if (outgoing_ && outgoing_->isActiveAndEnabled())
      from_ = outgoing_->UpdateState(deltaTime, false);
    else
      outgoing_.reset();
    if (blendElapsed_ >= blendSeconds_) {
      blending_ = false;
      outgoing_.reset();
    } else {
      target = BlendStates(from_, target, BlendWeight());
    }
  }
  Drive(target);
}

void CameraDirector::Drive(const CameraState& state) {
  output_ = state;
  // Recorded even without a main camera, so blending still has a source later.
  hasOutput_ = true;
  Camera* main = Camera::main();
  if (!main) return;
  main->transform().SetPositionAndRotation(state.rawPosition, state.rawOrientation);
  // A field of view of 0 or less leaves the camera's own value alone.
  if (state.fieldOfView > 0) main->fieldOfView = state.fieldOfView;
}

}  // namespace engine
