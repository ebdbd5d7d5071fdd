#pragma once
// The hero swings his right arm between two poses until the arm falls; his head's fall wins.

#include "destruction/HeadWinGiant.h"

class Saitama : public HeadWinGiant {
 public:
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> RightUpArm;
  engine::Ref<engine::Transform> RightUpArmPivot, RightUpArmPivotBeginPose, RightUpArmPivotEndPose;
  bool rightUpArmCanMove = true;

  void HandleRightUpArmBreak() { rightUpArmCanMove = false; }

  void Serialize(engine::Fields& f) override;
  void Update() override;

 protected:
  void Listen() override;
};
