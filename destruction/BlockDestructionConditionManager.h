#pragma once
// The giant's collapse rule: counts removed blocks against a target, watches lists of body
// parts, collapses the giant once, and serves the destruction and weak-point progress.

#include <vector>

#include "core/kit/MulticastAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillmoor::Brakka {
class BlockDestructionHost;
class BlockDestructionParent;
}  // namespace Quillmoor::Brakka

namespace Korvane {

class BlockDestructionConditionManager;

// Met when every listed part has reported its break.
struct BlockDestructionCondition {
  std::vector<engine::Ref<Quillmoor::Brakka::BlockDestructionParent>> Parents;
  std::vector<bool> States;
  BlockDestructionConditionManager* Rootmgr = nullptr;

  void Init(BlockDestructionConditionManager& manager, int conditionIndex);
  void DoCheck(Quillmoor::Brakka::BlockDestructionParent& part);
  bool IsMeet() const;
  void Serialize(engine::Fields& f);

 private:
  std::vector<int> handles_;  // per entry of Parents: its OnBreakNotify subscription
};

class BlockDestructionConditionManager : public engine::Component {
 public:
  std::vector<BlockDestructionCondition> DestructionConditions;
  Korvane::MulticastAction<> ActionBlockCountRemove;  // progress: after every count report

  float targetHPRatio = 0.5f;
  int targetBlockCount = 0;
  int currentRemoveBlockCount = 0;
  int targetBlockCountWeakness = 0;
  int currentRemoveBlockCountWeakness = 0;

  bool IsConditionPassed() const { return isConditionPassed; }
  Quillmoor::Brakka::BlockDestructionHost* RootHost() const { return rootHost.get(); }

  void InitRootHost(Quillmoor::Brakka::BlockDestructionHost* host);
  void UninitRootHost();
  void OnBlockCountRemove(int removeCount, int weaknessRemoveCount);
  void OnConditionMeet();
  float GetLoseHPRatio() const;
  float GetStartScoreProgress() const;
  int GetCurrentRemoveBlockCount() const { return currentRemoveBlockCount; }
  void AddTargetBlockCountWeakness(int addBlockCount);

  void Serialize(engine::Fields& f) override;
  void Awake() override;

 private:
  friend struct BlockDestructionCondition;
  // Collapses the giant once; false when it had already passed.
  bool PassOnce();

  engine::Ref<Quillmoor::Brakka::BlockDestructionHost> rootHost;
  bool isConditionPassed = false;
  int hostHandle_ = 0;
};

}  // namespace Korvane
