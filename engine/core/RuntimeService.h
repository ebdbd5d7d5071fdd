#pragma once
// A per-runtime engine system (physics, scenes, audio, ...) with hooks into the frame loop.

namespace engine {

class RuntimeService {
 public:
  virtual ~RuntimeService() = default;
  // Once per frame after the starts, before the fixed steps (input and UI events).
  virtual void OnFrameStart() {}
  // At the start of each fixed step, before the components' FixedUpdate (physics-clock tweens).
  virtual void OnBeforeFixedStep(float /*dt*/) {}
  // After the components' FixedUpdate of each fixed step (physics simulates here).
  virtual void OnFixedStep(float /*dt*/) {}
  // After Update and the routine resumes, before LateUpdate.
  virtual void OnUpdate() {}
  // After LateUpdate, before rendering (the camera pipeline).
  virtual void OnLateUpdate() {}
  // After LateUpdate and OnLateUpdate (rendering).
  virtual void OnRender() {}
  // Before the deferred destroys at the end of the frame.
  virtual void OnEndOfFrame() {}
  // When the runtime ends, before any object or service is destroyed: a service that runs
  // threads stops and joins them here, so nothing they touch is freed under them.
  virtual void OnShutdown() {}
};

}  // namespace engine
