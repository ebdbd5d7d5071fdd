/*
 * Decides when the giant collapses and makes sure it does so once. Two routes lead to PassOnce:
 * the host's removed-block reports reaching targetBlockCount, and a condition whose listed parts
 * have all reported their break. PassOnce then has the bound host drop its root part. Awake wires
 * the conditions and may change the target ratio, so it has to run before InitRootHost, which
 * turns that ratio into a block count.
 */
#include "destruction/BlockDestructionConditionManager.h"

#include <algorithm>

#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"

namespace Korvane {

using Quillmoor::Brakka::BlockDestructionHost;
using Quillmoor::Brakka::BlockDestructionParent;

ENGINE_COMPONENT(BlockDestructionConditionManager);

void BlockDestructionCondition::Serialize(engine::Fields& f) { f("Parents", Parents); }

void BlockDestructionCondition::Init(BlockDestructionConditionManager& manager, int conditionIndex) {
  States.assign(Parents.size(), false);
  handles_.assign(Parents.size(), 0);
  // The callback reaches its condition by index through the manager, so it holds no pointer into a
  // vector whose elements can move.
  engine::Ref<BlockDestructionConditionManager> owner(&manager);
  for (std::size_t i = 0; i < Parents.size(); ++i) {
    BlockDestructionParent* part = Parents[i].get();
    if (!part) continue;
    handles_[i] = part->OnBreakNotify.Add([owner, conditionIndex](BlockDestructionParent& p) {
      if (BlockDestructionConditionManager* m = owner.get())
        m->DestructionConditions[static_cast<std::size_t>(conditionIndex)].DoCheck(p);
    });
  }
  Rootmgr = &manager;
}

// For Parents of A, B, A the break of A sets States 0 and 2, and the later break of B meets the
// condition. Each settled entry drops its subscription, so a part may report again without being
// handled twice.
void BlockDestructionCondition::DoCheck(BlockDestructionParent& part) {
  // Every position of a part listed twice is settled, or the condition could never be met.
  for (std::size_t i = 0; i < Parents.size(); ++i) {
    if (Parents[i].get() != &part) continue;
    States[i] = true;
    part.OnBreakNotify.Remove(handles_[i]);
  }
  if (Rootmgr && !Rootmgr->IsConditionPassed() && IsMeet()) Rootmgr->PassOnce();
}

bool BlockDestructionCondition::IsMeet() const {
  return std::all_of(States.begin(), States.end(), [](bool s) { return s; });
}

void BlockDestructionConditionManager::Serialize(engine::Fields& f) { f("DestructionConditions", DestructionConditions); }

void BlockDestructionConditionManager::Awake() {
  for (std::size_t i = 0; i < DestructionConditions.size(); ++i)
    DestructionConditions[i].Init(*this, static_cast<int>(i));
  targetBlockCountWeakness = 0;
  currentRemoveBlockCountWeakness = 0;
  if (auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
      root && root->GameConfigMgr && root->GameConfigMgr->EnableStandardWeakness())
    targetHPRatio = 1;
  isConditionPassed = false;
}

void BlockDestructionConditionManager::InitRootHost(BlockDestructionHost* host) {
  UninitRootHost();
  rootHost = host;
  if (!host) return;
  // The product is cut to a whole number: 101 blocks at a ratio of 0.5 give a target of 50.
  targetBlockCount = static_cast<int>(targetHPRatio * static_cast<float>(host->InitBlockChildCount()));
  currentRemoveBlockCount = 0;
  engine::Ref<BlockDestructionConditionManager> self(this);
  hostHandle_ = host->ActionBlockCountRemove.Add([self](int removed, int weak) {
    if (BlockDestructionConditionManager* m = self.get()) m->OnBlockCountRemove(removed, weak);
  });
}

void BlockDestructionConditionManager::UninitRootHost() {
  if (BlockDestructionHost* host = rootHost.get()) host->ActionBlockCountRemove.Remove(hostHandle_);
  hostHandle_ = 0;
}

bool BlockDestructionConditionManager::PassOnce() {
  if (isConditionPassed) return false;
  OnConditionMeet();
  return true;
}

void BlockDestructionConditionManager::OnConditionMeet() {
  // Set before the collapse, because the falling root reports its own blocks and comes back into
  // OnBlockCountRemove, which would otherwise collapse the giant again.
  isConditionPassed = true;
  if (BlockDestructionHost* host = rootHost.get())
    host->RemoveRootParent();
  else
    engine::Log::Warning("BlockDestructionConditionManager: the collapse rule is met but no host is bound");
}

void BlockDestructionConditionManager::OnBlockCountRemove(int removeCount, int weaknessRemoveCount) {
  const bool passedBefore = isConditionPassed;
  currentRemoveBlockCount += removeCount;
  currentRemoveBlockCountWeakness += weaknessRemoveCount;
  if (!passedBefore && !isConditionPassed && currentRemoveBlockCount >= targetBlockCount) PassOnce();
  // Sent after a possible collapse, so listeners already see the passed state and the counts the
  // collapse added.
  ActionBlockCountRemove.Invoke();
}

float BlockDestructionConditionManager::GetLoseHPRatio() const {
  // A giant of 0 or 1 counted blocks has a target of 0: progress is full once anything went.
  if (targetBlockCount <= 0) return currentRemoveBlockCount > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(currentRemoveBlockCount) / static_cast<float>(targetBlockCount), 0.0f, 1.0f);
}

float BlockDestructionConditionManager::GetStartScoreProgress() const {
  // The floor of 0.01 avoids a division by zero: with no target, one removed weak-point block
  // gives 100, clamped to 1.
  const float target = std::max(static_cast<float>(targetBlockCountWeakness), 0.01f);
  return std::clamp(static_cast<float>(currentRemoveBlockCountWeakness) / target, 0.0f, 1.0f);
}

void BlockDestructionConditionManager::AddTargetBlockCountWeakness(int addBlockCount) {
  targetBlockCountWeakness += addBlockCount;
  // A new target restarts weak-point progress from 0, dropping what was removed so far.
  currentRemoveBlockCountWeakness = 0;
}

}  // namespace Korvane
