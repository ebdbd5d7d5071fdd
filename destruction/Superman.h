#pragma once
// The flying hero burns the road with two eye lasers, sweeping in opposite phase (or together
// when synced); the track's danger and safe areas switch them. The head's fall wins the level
// and switches them off.

#include "destruction/HeadWinGiant.h"
#include "engine/math/Vector3.h"

class Superman : public HeadWinGiant {
 public:
  engine::Ref<engine::GameObject> LeftEyeLaser, RightEyeLaser;
  engine::Ref<engine::Transform> LeftEyeTargetStart, RightEyeTargetStart;  // sweep middles; they stay put
  engine::Vector3 leftEyeTargetStartPos, rightEyeTargetStartPos;           // where the beams aim now
  float LaserMoveSpeed = 1;
  float Amplitude = 1;
  bool EnableLaser = true;
  bool LeftRightEyeTargetSync = false;

  // Both lasers are active exactly when `enable` and EnableLaser are both on.
  void EnableBattleState(bool enable);
  void HandleHeadBreak() override;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;
};
