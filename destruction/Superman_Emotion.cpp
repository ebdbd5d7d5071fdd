/*
 * Runs the hero as a small state machine whose enter methods switch the lasers and the angry face
 * together. Events drive it: the active-player event moves Idle to Attack, and the head's break
 * moves it to Dead, which takes the win. Update sweeps the targets whatever the state, as long as
 * EnableLaser is on.
 */
#include "destruction/Superman_Emotion.h"

#include <cmath>
#include <numbers>

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace Korvane {

ENGINE_COMPONENT(Superman_Emotion);

void Superman_Emotion::Serialize(engine::Fields& f) {
  f("LeftEyeLaser", LeftEyeLaser);
  f("RightEyeLaser", RightEyeLaser);
  f("Head", Head);
  f("LeftEyeTargetStart", LeftEyeTargetStart);
  f("RightEyeTargetStart", RightEyeTargetStart);
  f("LaserMoveSpeed", LaserMoveSpeed);
  f("Amplitude", Amplitude);
  f("EmojiAngry", EmojiAngry);
  f("EnableLaser", EnableLaser);
}

void Superman_Emotion::Awake() {
  if (!LeftEyeLaser) LogMissing("LeftEyeLaser");
  if (!RightEyeLaser) LogMissing("RightEyeLaser");
  // The machine gets its owner and states before the first ChangeState, which needs them to enter
  // Idle.
  fsm = {*this,
         {ENGINE_STATE(SupermanStates, Idle), ENGINE_STATE(SupermanStates, Attack), ENGINE_STATE(SupermanStates, Dead)}};
  ChangeState(SupermanStates::Idle);
}

void Superman_Emotion::Listen() {
  ListenToBreak(Head, "Head", [this] { HandleHeadBreak(); });
  ListenTo(Quillmoor::Brakka::LevelServices::Current().events.activePlayer,
           [this](int index) { HandleActivePlayer(index); });
}

void Superman_Emotion::EnableBattleState(bool enable) {
  const bool on = enable && EnableLaser;
  SetHazardActive(LeftEyeLaser, on);
  SetHazardActive(RightEyeLaser, on);
  SetHazardActive(EmojiAngry, on);
}

void Superman_Emotion::HandleActivePlayer(int playerIndex) {
  // The Idle test keeps a later switch to car 1 from waking a dead hero or entering Attack twice.
  if (playerIndex == 1 && fsm.IsInState(SupermanStates::Idle)) ChangeState(SupermanStates::Attack);
}

void Superman_Emotion::Dead_Enter() {
  TakeWin();
  EnableBattleState(false);
}

// Unlike the plain script, the sweep moves the target transforms themselves, across world x.
void Superman_Emotion::Update() {
  if (!EnableLaser) return;
  const float phase = engine::Time::time() * LaserMoveSpeed;
  SweepAlongWorldX(LeftEyeTargetStart, LeftEyeLaser, Amplitude * std::sin(phase));
  // Half a turn apart, the offsets mirror each other: with Amplitude 2 and phase pi/2 they are 2
  // and -2.
  SweepAlongWorldX(RightEyeTargetStart, RightEyeLaser, Amplitude * std::sin(std::numbers::pi_v<float> + phase));
}

}  // namespace Korvane
