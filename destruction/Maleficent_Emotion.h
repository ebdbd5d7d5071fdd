#pragma once
// The sorceress's moods: she flies, bobbing and flapping her wings; when the second car drives
// she turns angry and sends her tornado across the road, and one wing stops; when the third car
// drives she lands. Her head's fall kills her and wins the level.

#include "destruction/GiantBehaviour.h"
#include "engine/fsm/StateMachine.h"
#include "engine/tween/Tween.h"

namespace Korvane {

enum class MaleficentStates { Fly = 0, Attack = 1, WingsBroken = 2, Dead = 3 };

class Maleficent_Emotion : public GiantBehaviour {
 public:
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> Head;
  engine::Ref<engine::GameObject> TornadoGO;
  engine::Ref<engine::Transform> leftWingTrans, rightWingTrans;
  engine::Ref<engine::Transform> tornadoMoveLeft, tornadoMoveRight;  // the ends of the tornado's sweep
  engine::Ref<engine::GameObject> emojiAngry;
  engine::Ref<engine::Transform> flyTop, flyBottom;  // the ends of the flight
  engine::Ref<engine::Transform> fallGround;          // where she lands
  engine::StateMachine<Maleficent_Emotion, MaleficentStates> fsm;
  float flyTimeSingle = 2;
  float wingRotateSingle = 0.25f;
  float fallTime = 1;
  float tornadoMoveTimeSingle = 2;
  float wingRotateAngle = 30;  // degrees each way
  engine::Sequence flySequence, leftWingSequence, rightWingSequence, tornadoSequence;  // none until made

  void ChangeState(MaleficentStates state) { fsm.ChangeState(state); }

  void HandleHeadBreak() { ChangeState(MaleficentStates::Dead); }
  // Car 1: angry, and the right wing stops. Car 2: the left wing and the flight stop and she
  // lands on fallGround.
  void HandleActivePlayer(int playerIndex);

  // Each sequence is made only when it does not run yet, so entering again stacks nothing.
  void Fly_Enter();
  void Attack_Enter();
  void WingsBroken_Enter() {}
  void Dead_Enter();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  void Listen() override;

 private:
  // `a` then `b`, looped without end, played to and fro.
  static engine::Sequence YoyoBetween(engine::Tween a, engine::Tween b);
  static void Stop(engine::Sequence& sequence);
};

}  // namespace Korvane
