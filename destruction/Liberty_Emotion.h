#pragma once
// The statue's moods: idle until the first car hits its blocks, then angry with its missile
// launcher on; dead when its head falls, which wins the level.

#include "destruction/GiantBehaviour.h"
#include "engine/fsm/StateMachine.h"

namespace Korvane {

enum class LibertyStates { Idle = 0, Attack = 1, Dead = 2 };

class Liberty_Emotion : public GiantBehaviour {
 public:
  engine::Ref<engine::GameObject> MissileLauncher;
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> Head, TorchArm;
  bool EnableMissileLauncher = true;
  engine::Ref<engine::GameObject> EmojiAngry;
  engine::StateMachine<Liberty_Emotion, LibertyStates> fsm;

  void ChangeState(LibertyStates state) { fsm.ChangeState(state); }
  // The launcher and the angry face are active exactly when `enable` and EnableMissileLauncher
  // are both on.
  void EnableBattleState(bool enable);

  void HandleHeadBreak() { ChangeState(LibertyStates::Dead); }
  // The launcher and the face go; the mood stays.
  void HandleTorchArmBreak();
  void HandleActivePlayer(int) {}
  // Only car 0's hit, and only while idle, makes it angry.
  void HandlePlayerHitBlockChild(int playerIndex);

  void Idle_Enter();
  void Attack_Enter() { EnableBattleState(true); }
  void Dead_Enter();

  void Serialize(engine::Fields& f) override;
  void Awake() override;

 protected:
  void Listen() override;
};

}  // namespace Korvane
