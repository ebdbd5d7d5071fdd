#pragma once
// The statue: a missile launcher on its torch arm, a raised arm that swings slowly. The launcher
// goes off when the torch arm or the head falls; the head's fall wins.

#include "destruction/HeadWinGiant.h"

class Liberty : public HeadWinGiant {
 public:
  engine::Ref<engine::GameObject> MissileLauncher;  // the object carrying the launcher
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> TorchArm, RightUpArm;
  bool EnableMissileLauncher = true;
  engine::Ref<engine::Transform> RightUpArmPivot, RightUpArmPivotBeginPose, RightUpArmPivotEndPose;
  bool rightUpArmCanMove = true;

  // The launcher is active exactly when `enable` and EnableMissileLauncher are both on.
  void EnableBattleState(bool enable);
  void HandleHeadBreak() override;
  void HandleTorchArmBreak();
  void HandleRightUpArmBreak() { rightUpArmCanMove = false; }

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;

 protected:
  void Listen() override;
};
