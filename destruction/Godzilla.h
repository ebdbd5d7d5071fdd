#pragma once
// The monster sweeps a laser from its mouth along its aim line and turns its whole body with
// the beam; its head's fall wins the level and switches the laser off.

#include "destruction/HeadWinGiant.h"
#include "engine/math/Vector3.h"

class Godzilla : public HeadWinGiant {
 public:
  engine::Ref<engine::GameObject> MouthLaser;
  engine::Ref<engine::Transform> MouthTargetStart;  // the middle of the sweep; it stays put
  engine::Vector3 mouthTargetStartPos;              // where the beam aims now
  float LaserMoveSpeed = 1;
  float Amplitude = 1;
  bool EnableLaser = true;

  // The laser is active exactly when `enable` and EnableLaser are both on.
  void EnableBattleState(bool enable);
  void HandleHeadBreak() override;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;
};
