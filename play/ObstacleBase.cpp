/*
 * Turns a contact into one hit on the car, then plays the break effect and hides the obstacle.
 */
#include "play/ObstacleBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "play/PlayerLogic.h"

ENGINE_COMPONENT(ObstacleBase);

void ObstacleBase::Serialize(engine::Fields& f) { f("DestructPS", DestructPS); }

void ObstacleBase::PlayDestructPS() {
  if (engine::ParticleSystem* ps = DestructPS.get()) ps->Play();
}

void ObstacleBase::OnHit(PlayerLogic* player) {
  // Hidden already: the same contact reported twice breaks it once.
  if (!player || !gameObject().activeInHierarchy()) return;
  // Returning before anything changes leaves the obstacle whole for a later contact.
  if (player->IsDamageProtectionCD()) return;
  player->DoReceiveDamage(false);
  PlayDestructPS();
  gameObject().SetActive(false);
}
