#pragma once
// The angel swings its sword between two poses until its head falls, which wins the level.

#include "destruction/HeadWinGiant.h"

class Angel : public HeadWinGiant {
 public:
  engine::Ref<engine::Transform> SwordPivot, SwordPivotBeginPose, SwordPivotEndPose;
  bool SwordCanMove = true;

  // Named for an arm but hooked to the head: the sword stops when the head falls.
  void HandleRightUpArmBreak() { SwordCanMove = false; }

  void Serialize(engine::Fields& f) override;
  void Update() override;

 protected:
  void Listen() override;
};
