#include "play/GamePlayLogic.h"

#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(GamePlayLogic);

void GamePlayLogic::Serialize(engine::Fields& f) { f("Giant", Giant); }

void GamePlayLogic::Awake() { instance_ = this; }

void GamePlayLogic::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void GamePlayLogic::GameWin() {
  ++winCount_;
  if (isWin_) return;
  isWin_ = true;
  engine::Log::Info("GamePlayLogic: level won");
}

float GamePlayLogic::GetGiantLoseHPRatio() const {
  auto* host = Giant.get();
  auto* rule = host ? host->ConditionMgr() : nullptr;
  return rule ? rule->GetLoseHPRatio() : 0.0f;
}

float GamePlayLogic::GetStarScoreProgression() const {
  auto* host = Giant.get();
  auto* rule = host ? host->ConditionMgr() : nullptr;
  return rule ? rule->GetStartScoreProgress() : 0.0f;
}
