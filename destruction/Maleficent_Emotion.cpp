/*
 * Runs the flight, wing beats and tornado as endless tween sequences, started by the enter methods
 * and stopped by player changes or destruction. Awake puts the body, wings and tornado at the
 * starting ends of their paths, then enters Fly. Later events come through Listen: the head's
 * break leads to Dead and the win, while a change of active player goes to HandleActivePlayer. The
 * sequence members are the shared state: an enter method asks whether one is alive before making
 * it, and Stop empties it.
 */
#include "destruction/Maleficent_Emotion.h"

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"

namespace Korvane {

ENGINE_COMPONENT(Maleficent_Emotion);

namespace tween = engine::tween;
using engine::Vector3;

void Maleficent_Emotion::Serialize(engine::Fields& f) {
  f("Head", Head);
  f("TornadoGO", TornadoGO);
  f("leftWingTrans", leftWingTrans);
  f("rightWingTrans", rightWingTrans);
  f("tornadoMoveLeft", tornadoMoveLeft);
  f("tornadoMoveRight", tornadoMoveRight);
  f("emojiAngry", emojiAngry);
  f("flyTop", flyTop);
  f("flyBottom", flyBottom);
  f("fallGround", fallGround);
  f("flyTimeSingle", flyTimeSingle);
  f("wingRotateSingle", wingRotateSingle);
  f("fallTime", fallTime);
  f("tornadoMoveTimeSingle", tornadoMoveTimeSingle);
  f("wingRotateAngle", wingRotateAngle);
}

void Maleficent_Emotion::Awake() {
  // The flight's first tween goes to flyTop, so starting at flyBottom gives it the full path.
  if (flyBottom)
    transform().set_position(flyBottom->position());
  else
    LogMissing("flyBottom");
  // The wings start at the far end of their first stroke.
  const auto turnWing = [](const engine::Ref<engine::Transform>& wing, float degrees) {
    if (engine::Transform* w = wing.get())
      w->set_localRotation(w->localRotation() * engine::Quaternion::AngleAxis(degrees, Vector3::up()));
  };
  // The signs are opposite so that the wings mirror each other. With 30 degrees and unrotated
  // wings, the left starts at -30 and first goes to 30, the right the other way.
  turnWing(leftWingTrans, -wingRotateAngle);
  turnWing(rightWingTrans, wingRotateAngle);
  if (engine::GameObject* tornado = TornadoGO.get()) {
    // Placed at the left end while still hidden, because the sweep's first tween goes to the right
    // end.
    if (tornadoMoveLeft) tornado->transform().set_position(tornadoMoveLeft->position());
    tornado->SetActive(false);
  }
  fsm = {*this,
         {ENGINE_STATE(MaleficentStates, Fly), ENGINE_STATE(MaleficentStates, Attack),
          ENGINE_STATE(MaleficentStates, WingsBroken), ENGINE_STATE(MaleficentStates, Dead)}};
  // Entered last: Fly_Enter starts tweens on the body and wings, which must already be in their
  // starting pose.
  ChangeState(MaleficentStates::Fly);
}

void Maleficent_Emotion::Listen() {
  ListenToBreak(Head, "Head", [this] { HandleHeadBreak(); });
  ListenTo(Quillmoor::Brakka::LevelServices::Current().events.activePlayer,
           [this](int index) { HandleActivePlayer(index); });
}

engine::Sequence Maleficent_Emotion::YoyoBetween(engine::Tween a, engine::Tween b) {
  engine::Sequence s = tween::NewSequence();
  // A loop count of -1 never runs out, so a sequence made here goes on until it is killed.
  s.Append(a).Append(b).SetLoops(-1, engine::LoopType::Yoyo);
  return s;
}

void Maleficent_Emotion::Stop(engine::Sequence& sequence) {
  sequence.Kill();
  // The emptied handle no longer refers to the killed sequence, so the IsAlive tests see none.
  sequence = {};
}

void Maleficent_Emotion::Fly_Enter() {
  if (!flySequence.IsAlive() && flyTop && flyBottom)
    flySequence = YoyoBetween(tween::Move(transform(), flyTop->position(), flyTimeSingle),
                              tween::Move(transform(), flyBottom->position(), flyTimeSingle));
  const float a = wingRotateAngle;
  if (!leftWingSequence.IsAlive() && leftWingTrans)
    leftWingSequence = YoyoBetween(tween::LocalRotate(*leftWingTrans, {0, a, 0}, wingRotateSingle),
                                   tween::LocalRotate(*leftWingTrans, {0, -a, 0}, wingRotateSingle));
  if (!rightWingSequence.IsAlive() && rightWingTrans)
    rightWingSequence = YoyoBetween(tween::LocalRotate(*rightWingTrans, {0, -a, 0}, wingRotateSingle),
                                    tween::LocalRotate(*rightWingTrans, {0, a, 0}, wingRotateSingle));
  SetHazardActive(emojiAngry, false);
}

// The tornado hidden since creation shows itself as it starts across the road.
void Maleficent_Emotion::Attack_Enter() {
  SetHazardActive(emojiAngry, true);
  engine::GameObject* tornado = TornadoGO.get();
  if (!tornado) return;
  tornado->SetActive(true);
  // Without both ends the tornado is still shown, but it gets no sweep.
  if (!tornadoSequence.IsAlive() && tornadoMoveLeft && tornadoMoveRight)
    tornadoSequence = YoyoBetween(tween::Move(tornado->transform(), tornadoMoveRight->position(), tornadoMoveTimeSingle),
                                  tween::Move(tornado->transform(), tornadoMoveLeft->position(), tornadoMoveTimeSingle));
}

void Maleficent_Emotion::Dead_Enter() { TakeWin(); }

void Maleficent_Emotion::HandleActivePlayer(int playerIndex) {
  if (playerIndex == 1) {
    // Death is final: a car taking over after it (a revive) makes her angry no more.
    if (!fsm.IsInState(MaleficentStates::Dead)) ChangeState(MaleficentStates::Attack);
    // This stands outside the Dead test, so the right wing stops even when the mood does not
    // change.
    Stop(rightWingSequence);
  } else if (playerIndex == 2) {
    Stop(leftWingSequence);
    // The flight must end before the landing starts, or two tweens would move the same transform
    // at once.
    Stop(flySequence);
    // Without a fallGround she stays at the height where the flight was stopped.
    if (fallGround) tween::Move(transform(), fallGround->position(), fallTime);
  }
}

void Maleficent_Emotion::OnDestroy() {
  // The loops have no end of their own and move this object, the wings and the tornado, so they
  // are ended along with the component.
  for (engine::Sequence* s : {&flySequence, &leftWingSequence, &rightWingSequence, &tornadoSequence}) Stop(*s);
  GiantBehaviour::OnDestroy();
}

}  // namespace Korvane
