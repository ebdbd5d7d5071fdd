/*
 * Connects three body parts to their effects: the head wins and stops the launcher, the torch arm
 * only stops the launcher, and the right upper arm ends its own swing. Waking sets the launcher's
 * state, enabling adds the listeners, and physics steps move the arm.
 */
#include "destruction/Liberty.h"

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(Liberty);

void Liberty::Serialize(engine::Fields& f) {
  f("MissileLauncher", MissileLauncher);
  HeadWinGiant::Serialize(f);
  f("TorchArm", TorchArm);
  f("RightUpArm", RightUpArm);
  f("EnableMissileLauncher", EnableMissileLauncher);
  f("RightUpArmPivot", RightUpArmPivot);
  f("RightUpArmPivotBeginPose", RightUpArmPivotBeginPose);
  f("RightUpArmPivotEndPose", RightUpArmPivotEndPose);
  f("rightUpArmCanMove", rightUpArmCanMove);
}

// Passing true still leaves the launcher off when EnableMissileLauncher is false.
void Liberty::Awake() { EnableBattleState(true); }

void Liberty::Listen() {
  // This override replaces the base Listen, so without this call the head's fall would go unheard.
  HeadWinGiant::Listen();
  ListenToBreak(TorchArm, "TorchArm", [this] { HandleTorchArmBreak(); });
  ListenToBreak(RightUpArm, "RightUpArm", [this] { HandleRightUpArmBreak(); });
}

void Liberty::EnableBattleState(bool enable) { SetHazardActive(MissileLauncher, enable && EnableMissileLauncher); }

// The launcher goes off whether or not the run could still be won.
void Liberty::HandleHeadBreak() {
  TakeWin();
  SetHazardActive(MissileLauncher, false);
}

void Liberty::HandleTorchArmBreak() { SetHazardActive(MissileLauncher, false); }

// Once per physics step, slowly: 0 -> 1 -> 0 every 2 s.
void Liberty::FixedUpdate() {
  // Once HandleRightUpArmBreak has cleared rightUpArmCanMove, this returns without touching the
  // pivot.
  Swing(rightUpArmCanMove, RightUpArmPivot, RightUpArmPivotBeginPose, RightUpArmPivotEndPose, 1, "arm");
}
