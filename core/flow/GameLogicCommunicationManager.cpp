/*
 * Carries logic events down to the game manager, the spawn manager and the level's play logic, and
 * carries their results back up as UI events. Initialize registers this object with the static
 * events and hooks four callbacks; Shutdown undoes both with the stored handles. Incoming events
 * arrive in one overload per payload type, which tells them apart by the sender's address. Loads
 * and unloads are only started here: their outcome comes back later through
 * HandleLoadLevelFinished and HandleUnLoadLevelFinished.
 */
#include "core/flow/GameLogicCommunicationManager.h"

#include "core/flow/GameInput.h"
#include "core/kit/RZUtilities.h"
#include "core/flow/SceneChangeManager.h"
#include "core/flow/UICommunicationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "play/GamePlayLogic.h"

namespace Korvane {

ENGINE_COMPONENT(GameLogicCommunicationManager);

// The events are static and outlive this object, so each registration needs its counterpart in
// Shutdown. An event left out here would never reach the handlers below.
void GameLogicCommunicationManager::Initialize() {
  StartGame_Logic_Event.Register(*this, startGame_Logic_Handle);
  PauseGame_Logic_Event.Register(*this, pauseGame_Logic_Handle);
  ResumeGame_Logic_Event.Register(*this, resumeGame_Logic_Handle);
  EndGame_Logic_Event.Register(*this, endGame_Logic_Handle);
  Respawn_Logic_EventEx.Register(*this, respawn_Logic_Handle);
  LoadLevel_Logic_EventEx.Register(*this, loadLevel_Logic_Handle);
  UnloadLevel_Logic_EventEx.Register(*this, unloadLevel_Logic_Handle);
  DisableCamera_Logic_Event.Register(*this, disableCamera_Logic_Handle);
  EnableCamera_Logic_Event.Register(*this, enableCamera_Logic_Handle);
  ActivateCharacter_Logic_EventEx.Register(*this, activateCharacter_Logic_Handle);
  DeactivateCharacter_Logic_Event.Register(*this, deactivateCharacter_Logic_Handle);
  ReplaceCharacterModel_LogicEventEx.Register(*this, replaceCharacterModel_Logic_Handle);
  // The lambdas capture this, so they must be removed before the object goes.
  loadFinishedHandle_ = GameManager::loadFinished.Add(
      [this](GameManager::Load load, GameManager::CharacterType type) { HandleLoadLevelFinished(load, type); });
  unLoadFinishedHandle_ = GameManager::unLoadFinished.Add([this] { HandleUnLoadLevelFinished(); });
  loadProgressHandle_ =
      GameManager::loadProgress.Add([this](GameManager::Load load, float p) { HandleLoadLevelProgress(load, p); });
  characterSpawnedHandle_ = SpawnManager::mainCharacterSpawned.Add([this] { HandleCharacterSpawned(); });
}

// Each handle must go back to the event or action that it was registered with; the handles are
// plain ints, so a mix-up would still compile.
void GameLogicCommunicationManager::Shutdown() {
  GameManager::unLoadFinished.Remove(unLoadFinishedHandle_);
  GameManager::loadFinished.Remove(loadFinishedHandle_);
  GameManager::loadProgress.Remove(loadProgressHandle_);
  SpawnManager::mainCharacterSpawned.Remove(characterSpawnedHandle_);
  StartGame_Logic_Event.Unregister(startGame_Logic_Handle);
  PauseGame_Logic_Event.Unregister(pauseGame_Logic_Handle);
  ResumeGame_Logic_Event.Unregister(resumeGame_Logic_Handle);
  EndGame_Logic_Event.Unregister(endGame_Logic_Handle);
  Respawn_Logic_EventEx.Unregister(respawn_Logic_Handle);
  LoadLevel_Logic_EventEx.Unregister(loadLevel_Logic_Handle);
  UnloadLevel_Logic_EventEx.Unregister(unloadLevel_Logic_Handle);
  DisableCamera_Logic_Event.Unregister(disableCamera_Logic_Handle);
  EnableCamera_Logic_Event.Unregister(enableCamera_Logic_Handle);
  ActivateCharacter_Logic_EventEx.Unregister(activateCharacter_Logic_Handle);
  DeactivateCharacter_Logic_Event.Unregister(deactivateCharacter_Logic_Handle);
  ReplaceCharacterModel_LogicEventEx.Unregister(replaceCharacterModel_Logic_Handle);
}

// Not subscribed to anything in Initialize, so it must be called directly. The levelFailed
// listeners run before the UI hears of the death.
void GameLogicCommunicationManager::HandlePlayerDied() {
  GameManager::FailLevel();
  UICommunicationManager::PlayerDied_UI_Event.Dispatch();
}

// Same order as for a death: levelCompleted listeners first, then the UI event.
void GameLogicCommunicationManager::HandleCompletedLevel() {
  GameManager::CompleteLevel();
  UICommunicationManager::CompletedLevel_UI_Event.Dispatch();
}

// Input stays as it was after a StartupNull load, which brings in no level; the UI event goes out
// for that kind too. A load whose scene failed also ends here, so arrival does not prove that a
// level is in place.
void GameLogicCommunicationManager::HandleLoadLevelFinished(GameManager::Load load, GameManager::CharacterType) {
  if (load != GameManager::Load::StartupNull) GameInput::Enable();
  UICommunicationManager::LoadLevelFinished_UI_EventEx.Dispatch(load);
}

void GameLogicCommunicationManager::HandleUnLoadLevelFinished() {
  UICommunicationManager::UnLoadLevelFinished_UI_Event.Dispatch();
}

// The value is stored for the scene change to read, not sent as an event; without a
// SceneChangeManager it is dropped.
void GameLogicCommunicationManager::HandleLoadLevelProgress(GameManager::Load load, float progress) {
  if (load == GameManager::Load::StartupNull) return;
  if (SceneChangeManager* change = SceneChangeManager::Instance()) change->loadIngameProgress = progress;
}

void GameLogicCommunicationManager::HandleCharacterSpawned() { UICommunicationManager::CharacterSpawned_UI_Event.Dispatch(); }

void GameLogicCommunicationManager::SuspendGameLogic() { GameInput::Disable(); }
void GameLogicCommunicationManager::UnsuspendGameLogic() { GameInput::Enable(); }

int GameLogicCommunicationManager::GetVisualLevel() { return UICommunicationManager::GetVisualLevel(); }

// True once GameManager::Initialize has run. It says nothing about a level being loaded.
bool GameLogicCommunicationManager::IsMainSceneReady() {
  GameManager* gm = GameManager::instance();
  return gm && gm->IsInitFinished();
}

void GameLogicCommunicationManager::OnLevelFirstTouch() { UICommunicationManager::OnLevelFirstTouch(); }

void GameLogicCommunicationManager::EnableYRollHintShow(bool enable) {
  UICommunicationManager::EnableYRollHintShow(enable);
}

// Needs a loaded level, since GamePlayLogic belongs to it; otherwise the request is logged and
// dropped, not kept for later.
void GameLogicCommunicationManager::StartGame() {
  GamePlayLogic* logic = GamePlayLogic::Instance();
  if (!logic) {
    engine::Log::Warning("GameLogicCommunicationManager: start requested with no level loaded");
    return;
  }
  // A level with its own plane starts that plane and leaves the prepare camera and the player
  // alone.
  if (logic->ownPlane) {
    logic->ActivePlane();
    return;
  }
  // The camera reference may be empty; the player is then activated all the same.
  if (engine::GameObject* camera = logic->PrepareCamera.get()) camera->SetActive(false);
  logic->ActivePlayer(0);
}

void GameLogicCommunicationManager::OnFastEvent(FastEvent& sender) {
  // Pause, resume, end, camera and deactivate events change nothing.
  if (&sender == &StartGame_Logic_Event) StartGame();
}

// Three events share this payload type, so the address of the sender decides. An unknown sender
// falls through without effect.
void GameLogicCommunicationManager::OnFastEventEx(FastEventEx<SavepointIndex>& sender, SavepointIndex& index) {
  if (&sender == &Respawn_Logic_EventEx) {
    // A revive acts on the level already in place: no scene is loaded and the index is not used.
    // GameManager::Respawn, by contrast, runs a whole load.
    if (GamePlayLogic* logic = GamePlayLogic::Instance())
      logic->GameRevive();
    else
      engine::Log::Warning("GameLogicCommunicationManager: revive requested with no level loaded");
  } else if (&sender == &LoadLevel_Logic_EventEx) {
    // Input is resumed before the load is asked for, so it is on even if the manager refuses the
    // load because another is running.
    GameInput::Enable();
    GameManager::LoadSavepoint(index);
  } else if (&sender == &UnloadLevel_Logic_EventEx) {
    // Resumed even when no manager exists to do the unload.
    GameInput::Enable();
    if (GameManager* gm = GameManager::instance())
      gm->UnloadAllCullers_WaiUntilDone(index);
    else
      engine::Log::Warning("GameLogicCommunicationManager: unload requested without a GameManager");
  }
}

// The spawn is a routine and runs on this component, so it may still be under way when the
// dispatch returns.
void GameLogicCommunicationManager::OnFastEventEx(FastEventEx<engine::Transform*>& sender,
                                                  engine::Transform*& transform) {
  if (&sender == &ActivateCharacter_Logic_EventEx) {
    if (GameManager* gm = GameManager::instance())
      StartRoutine(gm->spawnManager.SpawnAtTransform(transform));
    else
      engine::Log::Warning("GameLogicCommunicationManager: activate requested without a GameManager");
  }
}

// Only hands the model to the manager. Without a manager the request is dropped silently, unlike
// the activate request above.
void GameLogicCommunicationManager::OnFastEventEx(FastEventEx<engine::GameObject*>& sender,
                                                  engine::GameObject*& model) {
  if (&sender != &ReplaceCharacterModel_LogicEventEx) return;
  if (GameManager* gm = GameManager::instance()) gm->SetCharacterModel(model);
}

}  // namespace Korvane
