/*
 * Hides a pickup once a car collects it and, under the Respawn_Car rule, shows it again when a
 * later car becomes active. The base class keeps the rule and the event subscription, while the
 * derived pickups decide what the player receives and how they return.
 */
#include "play/CollectableBase.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "play/GamePlayLogic.h"
#include "play/PlayerLogic.h"

namespace Korvane {

ENGINE_COMPONENT(CollectableNos);
ENGINE_COMPONENT(CollectableBullet);

void CollectableBase::Serialize(engine::Fields& f) {
  int rule = static_cast<int>(respawnRule);
  f("respawnRule", rule);
  // Only a stored 1 selects Respawn_Car; other numbers fall back to Respawn_Level.
  respawnRule = rule == 1 ? RespawnRule::Respawn_Car : RespawnRule::Respawn_Level;
}

void CollectableBase::OnEnable() {
  // Showing a collected pickup again can bring another OnEnable, and subscribed_ keeps that from
  // adding a second handler.
  if (respawnRule != RespawnRule::Respawn_Car || subscribed_) return;
  subscribed_ = true;
  activeHandle_ = GamePlayLogic::OnActivePlayer.Add([this](int i) { OnActivePlayer(i); });
}

void CollectableBase::OnDestroy() {
  if (!subscribed_) return;
  GamePlayLogic::OnActivePlayer.Remove(activeHandle_);
  subscribed_ = false;
}

void CollectableBase::OnActivePlayer(int playerIndex) {
  // Car 0 triggers no respawn; cars 1, 2 and so on do.
  if (playerIndex > 0) DoRespawn();
}

void CollectableNos::OnCollect(PlayerLogic& player) {
  player.DoNosAccelerate();
  gameObject().SetActive(false);
}

void CollectableNos::DoRespawn() { gameObject().SetActive(true); }

void CollectableBullet::Serialize(engine::Fields& f) {
  CollectableBase::Serialize(f);
  f("BulletTemplate", BulletTemplate);
}

void CollectableBullet::OnCollect(PlayerLogic& player) {
  player.DoPickupBullet(BulletTemplate);
  gameObject().SetActive(false);
}

void CollectableBullet::DoRespawn() { gameObject().SetActive(true); }

}  // namespace Korvane
