/*
 * Turns break and hit events into moves of a three-state machine whose enter methods switch the
 * launcher and the angry face. Awake builds the machine and enters Idle; Listen ties the head, the
 * torch arm and the level's player events to the handlers. Both objects are switched through
 * EnableBattleState, so they go on and off together.
 */
#include "destruction/Liberty_Emotion.h"

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Korvane {

ENGINE_COMPONENT(Liberty_Emotion);

using Quillmoor::Brakka::LevelServices;

void Liberty_Emotion::Serialize(engine::Fields& f) {
  f("MissileLauncher", MissileLauncher);
  f("Head", Head);
  f("TorchArm", TorchArm);
  f("EnableMissileLauncher", EnableMissileLauncher);
  f("EmojiAngry", EmojiAngry);
}

void Liberty_Emotion::Awake() {
  fsm = {*this,
         {ENGINE_STATE(LibertyStates, Idle), ENGINE_STATE(LibertyStates, Attack), ENGINE_STATE(LibertyStates, Dead)}};
  ChangeState(LibertyStates::Idle);
}

void Liberty_Emotion::Listen() {
  ListenToBreak(Head, "Head", [this] { HandleHeadBreak(); });
  ListenToBreak(TorchArm, "TorchArm", [this] { HandleTorchArmBreak(); });
  auto& events = LevelServices::Current().events;
  ListenTo(events.activePlayer, [this](int index) { HandleActivePlayer(index); });
  ListenTo(events.playerHitBlockChild, [this](int index) { HandlePlayerHitBlockChild(index); });
}

void Liberty_Emotion::EnableBattleState(bool enable) {
  // With EnableMissileLauncher false, entering Attack still changes the state but leaves both
  // objects off.
  const bool on = enable && EnableMissileLauncher;
  SetHazardActive(MissileLauncher, on);
  SetHazardActive(EmojiAngry, on);
}

// After a break in Attack the state is still Attack, so further hits fail the Idle test and do not
// switch the launcher on again.
void Liberty_Emotion::HandleTorchArmBreak() { EnableBattleState(false); }

void Liberty_Emotion::HandlePlayerHitBlockChild(int playerIndex) {
  // The Idle test also keeps a hit that comes after the head's fall from leading out of Dead.
  if (playerIndex == 0 && fsm.IsInState(LibertyStates::Idle)) ChangeState(LibertyStates::Attack);
}

void Liberty_Emotion::Idle_Enter() { EnableBattleState(false); }

// A head that falls twice (carried along, then on its own) dies once: the machine does not
// enter the state it is in.
void Liberty_Emotion::Dead_Enter() {
  TakeWin();
  EnableBattleState(false);
}

}  // namespace Korvane
