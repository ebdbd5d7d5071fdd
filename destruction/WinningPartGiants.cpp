/*
 * Registers six giants as components and ties the break of Earth's Body and of InfinityGauntlet's
 * LowBody to TakeWin, through the callback each passes to ListenToBreak in Listen; AngelDestiny
 * only adds two wing fields to what HeadWinGiant serializes.
 */
#include "destruction/WinningPartGiants.h"

#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(Kong);
ENGINE_COMPONENT(Boeing737);
ENGINE_COMPONENT(SpiderMan);
ENGINE_COMPONENT(AngelDestiny);
ENGINE_COMPONENT(Earth);
ENGINE_COMPONENT(InfinityGauntlet);

void AngelDestiny::Serialize(engine::Fields& f) {
  HeadWinGiant::Serialize(f);
  f("LeftWing", LeftWing);
  f("RightWing", RightWing);
}

void Earth::Serialize(engine::Fields& f) { f("Body", Body); }
void Earth::Listen() {
  ListenToBreak(Body, "Body", [this] { HandleBodyBreak(); });
}

void InfinityGauntlet::Serialize(engine::Fields& f) { f("LowBody", LowBody); }
void InfinityGauntlet::Listen() {
  ListenToBreak(LowBody, "LowBody", [this] { HandleLowBodyBreak(); });
}
