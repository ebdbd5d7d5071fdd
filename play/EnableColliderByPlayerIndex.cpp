/*
 * Switches the collider off in Awake and listens for car activations while enabled, turning it on
 * at the matching one.
 */
#include "play/EnableColliderByPlayerIndex.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "play/GamePlayLogic.h"

ENGINE_COMPONENT(EnableColliderByPlayerIndex);

void EnableColliderByPlayerIndex::Serialize(engine::Fields& f) {
  f("ColliderComp", ColliderComp);
  f("ActivePlayerIndex", ActivePlayerIndex);
}

void EnableColliderByPlayerIndex::Awake() {
  if (engine::Collider* c = ColliderComp.get()) c->set_enabled(false);
}

void EnableColliderByPlayerIndex::OnEnable() {
  handle_ = Korvane::GamePlayLogic::OnActivePlayer.Add([this](int index) {
    // An exact match, so a later car's index doesn't count. Nothing here switches the collider off
    // again after that.
    if (index != ActivePlayerIndex) return;
    if (engine::Collider* c = ColliderComp.get()) c->set_enabled(true);
  });
}

// The handler captures this, so it must not stay registered beyond the component's use.
void EnableColliderByPlayerIndex::OnDisable() { Korvane::GamePlayLogic::OnActivePlayer.Remove(handle_); }
