#pragma once
// The flying hero's moods: idle with his eye lasers off until the second car drives, then
// angry with both lasers sweeping the road; dead when his head falls, which wins the level.

#include "destruction/GiantBehaviour.h"
#include "engine/fsm/StateMachine.h"

namespace Korvane {

enum class SupermanStates { Idle = 0, Attack = 1, Dead = 2 };

class Superman_Emotion : public GiantBehaviour {
 public:
  engine::Ref<engine::GameObject> LeftEyeLaser, RightEyeLaser;
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> Head;
  engine::Ref<engine::Transform> LeftEyeTargetStart, RightEyeTargetStart;  // moved along the sweep
  float LaserMoveSpeed = 1;
  float Amplitude = 1;
  engine::Ref<engine::GameObject> EmojiAngry;
  engine::StateMachine<Superman_Emotion, SupermanStates> fsm;
  bool EnableLaser = true;

  void ChangeState(SupermanStates state) { fsm.ChangeState(state); }
  // Both lasers and the angry face are active exactly when `enable` and EnableLaser are on.
  void EnableBattleState(bool enable);

  void HandleHeadBreak() { ChangeState(SupermanStates::Dead); }
  // Car 1 taking over while he is idle makes him angry.
  void HandleActivePlayer(int playerIndex);

  void Idle_Enter() { EnableBattleState(false); }
  void Attack_Enter() { EnableBattleState(true); }
  void Dead_Enter();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;

 protected:
  void Listen() override;
};

}  // namespace Korvane
