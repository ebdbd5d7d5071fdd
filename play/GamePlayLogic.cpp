#include "play/GamePlayLogic.h"

#include "core/kit/RZUtilities.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace Korvane {

ENGINE_COMPONENT(GamePlayLogic);

void GamePlayLogic::Serialize(engine::Fields& f) {
  f("PrepareCamera", PrepareCamera);
  f("Giant", Giant);
}

namespace {

// The slots read the live instance (a reference that empties itself with its object).
void FillLevelServices() {
  auto& slots = Quillmoor::Brakka::LevelServices::Current().play;
  slots.giant = [] {
    GamePlayLogic* play = GamePlayLogic::Instance();
    return play ? play->Giant.get() : nullptr;
  };
  slots.winLevel = [] {
    if (GamePlayLogic* play = GamePlayLogic::Instance()) play->GameWin();
  };
}

}  // namespace

void GamePlayLogic::Awake() {
  instance_ = this;
  FillLevelServices();
}

void GamePlayLogic::OnEnable() {
  loadFinishedHandle_ =
      GameManager::loadFinished.Add([this](GameManager::Load load, GameManager::CharacterType) { OnLoadFinished(load); });
}

void GamePlayLogic::OnDisable() { GameManager::loadFinished.Remove(loadFinishedHandle_); }

void GamePlayLogic::OnDestroy() {
  GameManager::loadFinished.Remove(loadFinishedHandle_);
  if (instance_.get() == this) {
    instance_.reset();
    Quillmoor::Brakka::LevelServices::Current().play = {};
  }
}

void GamePlayLogic::OnLoadFinished(GameManager::Load load) {
  if (load != GameManager::Load::Chapter) return;
  RZUtilities::SafeExecute(OnLevelLoadFinised);
}

void GamePlayLogic::ActivePlayer(int playerIndex) {
  ++costPlayerCount;
  curPlayerIndex = playerIndex;
  RZUtilities::SafeExecute(OnActivePlayer, curPlayerIndex);
}

void GamePlayLogic::ActivePlane() { ++costPlayerCount; }

void GamePlayLogic::GameRevive() {
  gameWin = gameOver = false;
  if (ownPlane)
    ActivePlane();
  else
    ActivePlayer(0);
}

void GamePlayLogic::GameWin() {
  ++winCount_;
  if (gameOver || gameWin) return;
  gameWin = true;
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

}  // namespace Korvane
