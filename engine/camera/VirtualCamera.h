#pragma once
// A camera placement the director can put the main camera at: priority, follow and look-at
// targets, and a lens. The highest-priority active one is live.

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  // Followed through the object's CameraFollow (none: the camera stays where it is put).
  Ref<Transform> follow;
  // Looked at after the body stage (none: the object's own rotation).
  Ref<Transform> lookAt;
  float fieldOfView = 0;  // degrees; 0 leaves the main camera's own
  // Seconds of blend when this camera goes live; below 0 the director's default, 0 a cut.
  float blendIn = -1;

  bool IsLive() const;
  // The state of the last update.
  const CameraState& state() const { return state_; }
  // Runs the pipeline once: body, aim, noise, finalize, extensions after each; the object
  // takes the result. `fresh` skips damping (the first update after going live).
  const CameraState& UpdateState(float deltaTime, bool fresh);

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RunExtensions(CameraStage stage, CameraState& state, float deltaTime);

  CameraState state_;
};

}  // namespace engine
