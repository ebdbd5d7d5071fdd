/*
 * Adds one listener to the head-win giant: once the level has loaded, and if EnableStunSkill is
 * set, it inverts the steering and stuns the cars.
 */
#include "destruction/Maleficent.h"

#include "destruction/BlockDestructionParent.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(Maleficent);

using Quillmoor::Brakka::LevelServices;

void Maleficent::Serialize(engine::Fields& f) {
  HeadWinGiant::Serialize(f);
  f("EnableStunSkill", EnableStunSkill);
}

void Maleficent::Listen() {
  // This override hides the base's version, so the base's listeners must be added by this call.
  HeadWinGiant::Listen();
  ListenTo(LevelServices::Current().events.levelLoadFinished, [this] { OnLevelLoadFinised(); });
}

void Maleficent::OnLevelLoadFinised() {
  if (!EnableStunSkill) return;
  const LevelServices& level = LevelServices::Current();
  level.InvertSteering();
  level.StunCars();
}
