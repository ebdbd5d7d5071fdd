#pragma once
// A spawn position marker of a level; ready at once for the prewarm pass.

#include "core/kit/IPreAwake.h"
#include "core/flow/SavepointManager.h"
#include "engine/core/Component.h"

namespace Korvane {

class Savepoint : public engine::Component, public IPreAwake, public SavepointManager::ISavepointIndexed {
 public:
  enum class CharacterType : std::int32_t { Unknown = 0, Boy = 1 };

  bool PreAwake(int) override { return true; }
  int SubsceneIndex() const override { return 0; }
  int SavepointIndex() const override { return 0; }
  engine::GameObject& gameObject() const override { return engine::Component::gameObject(); }
};

}  // namespace Korvane
