#pragma once
// One breakable block of a giant's body part: health, damage, and its fall as a loose body.

#include <functional>

#include "core/kit/MulticastAction.h"
#include "destruction/BlockDestructionBase.h"
#include "destruction/DamageInterface.h"
#include "engine/render/Renderer.h"

namespace Quillmoor::Brakka {

class BlockDestructionParent;

class BlockDestructionChild : public BlockDestructionBase, public Quillmoor::Global::DamageInterface {
 public:
  float Health = 1;
  float DamageReceived = 0;
  // Raised when the block breaks by damage; the owning part puts its check here (replacing
  // whatever was there).
  std::function<void(BlockDestructionChild&)> BreakTriggered;
  // Raised when the block starts to fall, right after Destroyed is set.
  Korvane::MulticastAction<BlockDestructionChild&> DestroyTriggered;
  bool IsWeakness = false;  // a weak-point block; set at run time

  void ReceiveDamage(float damage) override;
  void ProcessDamage() override;

  void OnStart() override;
  engine::GameObject* RequestObject(bool all) override;
  void InitiateBreak(engine::Transform* parent) override;
  void NotifyDestruction() override;
  int GetBlockCount() override { return Destroyed ? 0 : 1; }

  void Serialize(engine::Fields& f) override;

  // The part whose grid holds this block, and the block's number there; it is told when the
  // block falls.
  void SetOwner(BlockDestructionParent* part, int index = -1);
  BlockDestructionParent* Owner() const { return owner_.get(); }
  int OwnerIndex() const { return ownerIndex_; }
  engine::MeshRenderer* CachedRenderer() const { return cachedRenderer_.get(); }

 private:
  engine::Ref<engine::Transform> cachedTransform_;
  engine::Ref<engine::MeshRenderer> cachedRenderer_;
  engine::Ref<engine::GameObject> cachedObject_;
  engine::Ref<BlockDestructionParent> owner_;
  int ownerIndex_ = -1;
};

}  // namespace Quillmoor::Brakka
