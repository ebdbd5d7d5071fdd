#pragma once
// A giant whose head is its winning part: the head's fall wins the level. The scripts with
// more behaviour build on it.

#include "destruction/GiantBehaviour.h"

class HeadWinGiant : public GiantBehaviour {
 public:
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> Head;

  // The head fell or was carried along.
  virtual void HandleHeadBreak() { TakeWin(); }

  void Serialize(engine::Fields& f) override;

 protected:
  void Listen() override;
};
