#pragma once
// The giants whose only behaviour is their winning part: its fall wins the level.

#include "destruction/HeadWinGiant.h"

class Kong : public HeadWinGiant {};
class Boeing737 : public HeadWinGiant {};

class SpiderMan : public HeadWinGiant {
 public:
  // Has no hazard to switch.
  void EnableBattleState(bool) {}
};

class AngelDestiny : public HeadWinGiant {
 public:
  // Authored with the giant; the behaviour does not use them.
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> LeftWing, RightWing;

  void Serialize(engine::Fields& f) override;
};

class Earth : public GiantBehaviour {
 public:
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> Body;

  void HandleBodyBreak() { TakeWin(); }
  void Serialize(engine::Fields& f) override;

 protected:
  void Listen() override;
};

class InfinityGauntlet : public GiantBehaviour {
 public:
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> LowBody;

  void HandleLowBodyBreak() { TakeWin(); }
  void Serialize(engine::Fields& f) override;

 protected:
  void Listen() override;
};
