/*
 * Update hands the sword and its two poses to Swing with the SwordCanMove flag; the head's break
 * callback, hooked up in Listen, clears that flag. Both overrides of the base run the base first.
 */
#include "destruction/Angel.h"

#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(Angel);

void Angel::Serialize(engine::Fields& f) {
  HeadWinGiant::Serialize(f);
  f("SwordPivot", SwordPivot);
  f("SwordPivotBeginPose", SwordPivotBeginPose);
  f("SwordPivotEndPose", SwordPivotEndPose);
  f("SwordCanMove", SwordCanMove);
}

void Angel::Listen() {
  HeadWinGiant::Listen();
  ListenToBreak(Head, "Head", [this] { HandleRightUpArmBreak(); });
}

// Three swings' worth of phase a second: 0 -> 1 -> 0 every 2/3 s.
void Angel::Update() { Swing(SwordCanMove, SwordPivot, SwordPivotBeginPose, SwordPivotEndPose, 3, "sword"); }
