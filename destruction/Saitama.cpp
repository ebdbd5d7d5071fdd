/*
 * Passes Swing the flag rightUpArmCanMove and the two poses each frame; the arm's break,
 * subscribed in Listen beside whatever the base class subscribes to, clears that flag, and nothing
 * here sets it again.
 */
#include "destruction/Saitama.h"

#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(Saitama);

void Saitama::Serialize(engine::Fields& f) {
  HeadWinGiant::Serialize(f);
  f("RightUpArm", RightUpArm);
  f("RightUpArmPivot", RightUpArmPivot);
  f("RightUpArmPivotBeginPose", RightUpArmPivotBeginPose);
  f("RightUpArmPivotEndPose", RightUpArmPivotEndPose);
  f("rightUpArmCanMove", rightUpArmCanMove);
}

void Saitama::Listen() {
  HeadWinGiant::Listen();
  ListenToBreak(RightUpArm, "RightUpArm", [this] { HandleRightUpArmBreak(); });
}

void Saitama::Update() {
  Swing(rightUpArmCanMove, RightUpArmPivot, RightUpArmPivotBeginPose, RightUpArmPivotEndPose, 3, "arm");
}
