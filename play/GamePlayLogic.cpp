#include "play/GamePlayLogic.h"

#include "core/RZUtilities.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Korvane {

ENGINE_COMPONENT(GamePlayLogic);

void GamePlayLogic::Serialize(engine::Fields& f) { f("PrepareCamera", PrepareCamera); }

void GamePlayLogic::Awake() { instance_ = this; }

void GamePlayLogic::OnEnable() {
  loadFinishedHandle_ =
      GameManager::loadFinished.Add([this](GameManager::Load load, GameManager::CharacterType) { OnLoadFinished(load); });
}

void GamePlayLogic::OnDisable() { GameManager::loadFinished.Remove(loadFinishedHandle_); }

void GamePlayLogic::OnDestroy() {
  GameManager::loadFinished.Remove(loadFinishedHandle_);
  if (instance_.get() == this) instance_.reset();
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

}  // namespace Korvane
