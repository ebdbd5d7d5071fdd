#pragma once
// Picks the live virtual camera and drives the main camera with it, cutting or blending when
// the live camera changes. Runs after LateUpdate, before rendering.

#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/tween/Ease.h"

namespace engine {

class Camera;
class CameraTargetGroup;
class VirtualCamera;

class CameraDirector : public RuntimeService {
 public:
  static CameraDirector& Get();

  // Blend used when the incoming camera asks for none of its own; 0 cuts.
  float defaultBlendSeconds = 0.5f;
  Ease blendEase = Ease::InOutCubic;

  // The highest-priority active camera; among equals the one activated last.
  VirtualCamera* LiveCamera() const;
  bool IsBlending() const { return blending_; }
  // Blend progress 0..1 (1 when not blending).
  float BlendWeight() const;
  // What the main camera was given last.
  const CameraState& output() const { return output_; }
  bool hasOutput() const { return hasOutput_; }

  // Runs the camera pipeline once (the frame loop calls it after LateUpdate).
  void UpdateCameras(float deltaTime, float unscaledDeltaTime);
  void OnLateUpdate() override;

  // Called by the components.
  void Activated(VirtualCamera& camera);
  void Deactivated(VirtualCamera& camera);
  void Add(CameraTargetGroup& group) { groups_.push_back(&group); }
  void Remove(CameraTargetGroup& group);

 private:
  struct Entry {
    VirtualCamera* camera;
    long long activation;
  };
  void Drive(const CameraState& state);

  std::vector<Entry> cameras_;
  std::vector<CameraTargetGroup*> groups_;
  long long activations_ = 0;
  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> outgoing_;  // still computed while it stays active during a blend
  CameraState from_;             // the blend's source when the outgoing camera is gone
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendSeconds_ = 0;
  CameraState output_;
  bool hasOutput_ = false;
};

}  // namespace engine
