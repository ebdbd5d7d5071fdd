#pragma once
// A trigger that breaks the whole giant at once, block by block, and wins the level.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillmoor::Brakka {
class BlockDestructionChild;
}

class BreakGiant : public engine::Component {
 public:
  bool triggered = false;
  std::vector<engine::Ref<Quillmoor::Brakka::BlockDestructionChild>> allBlockChild;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
