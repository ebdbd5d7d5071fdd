#include "play/TankTarget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "play/GamePlayLogic.h"

ENGINE_COMPONENT(TankTarget);

void TankTarget::Serialize(engine::Fields& f) {
  f("Point0", Point0);
  f("Point1", Point1);
}

void TankTarget::Register() {
  if (Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance()) play->TankTargetShot = this;
}

void TankTarget::OnEnable() { Register(); }

// A marker woken before the play logic registers once that is there.
void TankTarget::Start() {
  if (Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance(); play && !play->TankTargetShot) Register();
}
