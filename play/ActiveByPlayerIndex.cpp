/*
 * While enabled, listens for the active player's index and switches Target on when it matches,
 * never off again.
 */
#include "play/ActiveByPlayerIndex.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "play/GamePlayLogic.h"

ENGINE_COMPONENT(ActiveByPlayerIndex);

void ActiveByPlayerIndex::Serialize(engine::Fields& f) {
  f("Target", Target);
  f("ActivePlayerIndex", ActivePlayerIndex);
}

void ActiveByPlayerIndex::OnEnable() {
  handle_ = Korvane::GamePlayLogic::OnActivePlayer.Add([this](int index) {
    if (index != ActivePlayerIndex) return;
    if (engine::GameObject* target = Target.get()) target->SetActive(true);
  });
}

// The callback captures `this`, so it must not stay registered beyond the enabled time.
void ActiveByPlayerIndex::OnDisable() { Korvane::GamePlayLogic::OnActivePlayer.Remove(handle_); }
