#pragma once
// One listener on the level giant's block-removal progress, kept with the condition manager
// it was added to, so it can be taken off after that giant is gone or replaced.

#include <functional>

#include "engine/core/Ref.h"

namespace Korvane {

class BlockDestructionConditionManager;

class GiantProgressSubscription {
 public:
  GiantProgressSubscription() = default;
  GiantProgressSubscription(const GiantProgressSubscription&) = delete;
  GiantProgressSubscription& operator=(const GiantProgressSubscription&) = delete;
  ~GiantProgressSubscription() { Unsubscribe(); }

  // To the current level's giant; a second call without Unsubscribe changes nothing.
  void Subscribe(std::function<void()> onProgress);
  void Unsubscribe();
  bool Subscribed() const { return handle_ != 0; }

  // The current level giant's condition manager, or null.
  static BlockDestructionConditionManager* CurrentGiant();

 private:
  engine::Ref<BlockDestructionConditionManager> manager_;
  int handle_ = 0;
};

}  // namespace Korvane
