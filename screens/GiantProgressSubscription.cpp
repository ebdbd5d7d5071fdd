/*
 * Adds a callback to the current giant's block-removal action and later removes it from that same
 * manager, using the handle to tell whether it is subscribed.
 */
#include "screens/GiantProgressSubscription.h"

#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "play/GamePlayLogic.h"

namespace Korvane {

BlockDestructionConditionManager* GiantProgressSubscription::CurrentGiant() {
  GamePlayLogic* logic = GamePlayLogic::Instance();
  auto* giant = logic ? logic->Giant.get() : nullptr;
  return giant ? giant->ConditionMgr() : nullptr;
}

void GiantProgressSubscription::Subscribe(std::function<void()> onProgress) {
  if (handle_) return;
  BlockDestructionConditionManager* manager = CurrentGiant();
  // Nothing is stored here, so a later call can still subscribe once a giant exists.
  if (!manager) return;
  manager_ = manager;
  handle_ = manager->ActionBlockCountRemove.Add(std::move(onProgress));
}

void GiantProgressSubscription::Unsubscribe() {
  if (BlockDestructionConditionManager* manager = manager_.get()) manager->ActionBlockCountRemove.Remove(handle_);
  manager_ = nullptr;
  // Cleared even if the manager is gone, so the next Subscribe is not refused.
  handle_ = 0;
}

}  // namespace Korvane
