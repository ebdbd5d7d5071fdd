#pragma once
// A track trigger that breaks one body part off the giant when a car passes through it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillmoor::Brakka {
class BlockDestructionParent;
}

class BlockDestructionTrigger : public engine::Component {
 public:
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> destructionParent;

  // Detaches the part's hanging branches, lets the part fall, then hides the trigger.
  void Break();

  void Serialize(engine::Fields& f) override;
};
