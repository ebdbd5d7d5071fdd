/*
 * Routes the head's break to the virtual HandleHeadBreak, so a derived giant's override runs.
 */
#include "destruction/HeadWinGiant.h"

#include "destruction/BlockDestructionParent.h"
#include "engine/core/Fields.h"

void HeadWinGiant::Serialize(engine::Fields& f) { f("Head", Head); }

void HeadWinGiant::Listen() {
  ListenToBreak(Head, "Head", [this] { HandleHeadBreak(); });
}
