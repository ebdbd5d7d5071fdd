/*
 * Turns UI calls into logic events and passes UI events on to the managers that react to them.
 * Most Handle calls dispatch at once; those that carry a level build its index first, from
 * IngameManager or, for a load, from their arguments. In the other direction the callbacks compare
 * the sender's address to choose the reaction: death and completion go to IngameManager, finished
 * loads and unloads to SceneChangeManager. The level queries read the save record and take the
 * saved level as 0 when there is none.
 */
#include "core/flow/UICommunicationManager.h"

#include "core/flow/GameInput.h"
#include "core/flow/SceneChangeManager.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "play/IngameManager.h"
#include "screens/IngameViewManager.h"

namespace Korvane {

ENGINE_COMPONENT(UICommunicationManager);

namespace {

using Logic = GameLogicCommunicationManager;

// Null when the root manager or its serialization manager is absent, so callers must check. The
// result points into the serialization manager; fetch it for each use instead of keeping it.
LifetimeData* SaveRecord() {
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  GameDataSerializationManager* data = root ? root->GameDataSerializationMgr.get() : nullptr;
  return data ? &data->LifetimeDataCollector : nullptr;
}

// Returns the stored value unclamped. With -1 saved, GetCurrentLevel gives 0 and GetNextLevel also
// gives 0.
int SavedLevelIndex() {
  LifetimeData* record = SaveRecord();
  return record ? record->SavedLevelIndex : 0;
}

}  // namespace

// Each Register call is given the handle field that Shutdown later passes to Unregister, so a new
// event needs its own field and a matching line there. The events are static, so they do not go
// away with this object.
void UICommunicationManager::Initialize() {
  PlayerDied_UI_Event.Register(*this, playerDied_UI_Handle);
  CompletedLevel_UI_Event.Register(*this, completedLevel_UI_Handle);
  LoadLevelFinished_UI_EventEx.Register(*this, loadLevelFinished_UI_Handle);
  UnLoadLevelFinished_UI_Event.Register(*this, unLoadLevelFinished_UI_Handle);
  CharacterSpawned_UI_Event.Register(*this, characterSpawned_UI_Handle);
}

void UICommunicationManager::Shutdown() {
  PlayerDied_UI_Event.Unregister(playerDied_UI_Handle);
  CompletedLevel_UI_Event.Unregister(completedLevel_UI_Handle);
  LoadLevelFinished_UI_EventEx.Unregister(loadLevelFinished_UI_Handle);
  UnLoadLevelFinished_UI_Event.Unregister(unLoadLevelFinished_UI_Handle);
  CharacterSpawned_UI_Event.Unregister(characterSpawned_UI_Handle);
}

// Prefers the level in play to the saved one, because the two can differ: HandleLoadLevel changes
// the saved level before its load event goes out. The savepoint is 0 on both paths, and caller
// serves only to name the origin in the warning.
SavepointManager::SavepointIndex UICommunicationManager::CurrentLevelIndex(const char* caller) {
  if (IngameManager* ingame = IngameManager::Instance()) return {ingame->CurrentLevel, 0};
  engine::Log::Warning(std::string("UICommunicationManager.") + caller +
                       ": no IngameManager; the saved level is sent instead");
  return {GetCurrentLevel(), 0};
}

void UICommunicationManager::HandleStartGame() { Logic::StartGame_Logic_Event.Dispatch(); }
void UICommunicationManager::HandlePauseGame() { Logic::PauseGame_Logic_Event.Dispatch(); }
void UICommunicationManager::HandleResumeGame() { Logic::ResumeGame_Logic_Event.Dispatch(); }
void UICommunicationManager::HandleEndGame() { Logic::EndGame_Logic_Event.Dispatch(); }

void UICommunicationManager::HandleReviveGame() {
  auto index = CurrentLevelIndex("HandleReviveGame");
  Logic::Respawn_Logic_EventEx.Dispatch(index);
}

// Goes out as a plain load of the current level; the respawn event is what HandleReviveGame sends.
// Unlike HandleLoadLevel, this leaves the saved level alone.
void UICommunicationManager::HandleRespawn() {
  auto index = CurrentLevelIndex("HandleRespawn");
  Logic::LoadLevel_Logic_EventEx.Dispatch(index);
}

// Stores the level before dispatching, so a listener that calls GetCurrentLevel during the event
// already gets the new one. For (3, 1) the record holds 3 and the event carries (3, 1); the
// savepoint is not stored here. Without a record the load is still sent.
void UICommunicationManager::HandleLoadLevel(int subsceneIndex, int savepointIndex) {
  // Memory only: the save file gets it with the next write of the main record.
  if (LifetimeData* record = SaveRecord()) {
    if (record->SavedLevelIndex != subsceneIndex) record->SavedLevelIndex = subsceneIndex;
  } else {
    engine::Log::Warning("UICommunicationManager.HandleLoadLevel: no save data to keep level " +
                         std::to_string(subsceneIndex) + " in");
  }
  SavepointManager::SavepointIndex index(subsceneIndex, savepointIndex);
  Logic::LoadLevel_Logic_EventEx.Dispatch(index);
}

void UICommunicationManager::HandleUnloadLevel() {
  auto index = CurrentLevelIndex("HandleUnloadLevel");
  Logic::UnloadLevel_Logic_EventEx.Dispatch(index);
}

void UICommunicationManager::HandleDisableCamera() { Logic::DisableCamera_Logic_Event.Dispatch(); }
void UICommunicationManager::HandleEnableCamera() { Logic::EnableCamera_Logic_Event.Dispatch(); }

void UICommunicationManager::HandleActivateCharacter(engine::Transform* transform) {
  Logic::ActivateCharacter_Logic_EventEx.Dispatch(transform);
}

void UICommunicationManager::HandleDeactivateCharacter() { Logic::DeactivateCharacter_Logic_Event.Dispatch(); }

void UICommunicationManager::HandleReplaceCharacterModel(engine::GameObject* model) {
  Logic::ReplaceCharacterModel_LogicEventEx.Dispatch(model);
}

// Acts on GameInput directly and dispatches no logic event.
void UICommunicationManager::HandleSuspendGameLogic() { GameInput::Disable(); }

// The two halves are independent: if either manager is absent, a warning is logged and the other
// half still runs.
void UICommunicationManager::UIReset() {
  if (IngameManager* ingame = IngameManager::Instance())
    ingame->Reset(SavedLevelIndex());
  else
    engine::Log::Warning("UICommunicationManager.UIReset: no IngameManager to take the level");
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  if (GameDataSerializationManager* data = root ? root->GameDataSerializationMgr.get() : nullptr)
    data->InitLevelData();
  else
    engine::Log::Warning("UICommunicationManager.UIReset: no save data to reset the level record of");
}

int UICommunicationManager::GetAvaliableLevelCount() const {
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  return root ? root->GetSceneCount(0) : 0;
}

// A saved -2 comes back as 0, a saved 4 as 4.
int UICommunicationManager::GetCurrentLevel() {
  int level = SavedLevelIndex();
  return level < 0 ? 0 : level;
}

int UICommunicationManager::GetVisualLevel() { return GetCurrentLevel(); }

int UICommunicationManager::GetNextLevel() { return SavedLevelIndex() + 1; }

// False until the GameManager exists and has finished its initialization, so it can be polled from
// early startup.
bool UICommunicationManager::IsMainSceneReady() {
  GameManager* gm = GameManager::instance();
  return gm && gm->IsInitFinished();
}

void UICommunicationManager::ForceCompletedGame(int, int) { GameInput::Disable(); }

void UICommunicationManager::EnableYRollHintShow(bool enable) {
  ViewManager* view = ViewManager::Instance();
  IngameViewManager* ingameView = view ? view->IngameViewManager() : nullptr;
  if (ingameView)
    ingameView->EnableYRollHint(enable);
  else
    engine::Log::Warning("UICommunicationManager.EnableYRollHintShow: no in-game view manager");
}

// One callback serves all the payload-free events, so the sender's address is the only thing that
// tells them apart.
void UICommunicationManager::OnFastEvent(FastEvent& sender) {
  if (&sender == &PlayerDied_UI_Event) {
    // Input goes off before the lookup, so it is disabled even when there is no IngameManager to
    // handle the death.
    GameInput::Disable();
    if (IngameManager* ingame = IngameManager::Instance())
      ingame->HandlePlayerDied(0);
    else
      engine::Log::Warning("UICommunicationManager: player died without an IngameManager");
  } else if (&sender == &CompletedLevel_UI_Event) {
    GameInput::Disable();
    if (IngameManager* ingame = IngameManager::Instance())
      ingame->CompletedLevel();
    else
      engine::Log::Warning("UICommunicationManager: level completed without an IngameManager");
  } else if (&sender == &UnLoadLevelFinished_UI_Event) {
    if (SceneChangeManager* change = SceneChangeManager::Instance()) change->OnUnLoadIngameFinished();
  }
  // CharacterSpawned_UI_Event: nothing to do.
}

void UICommunicationManager::OnFastEventEx(FastEventEx<GameManager::Load>& sender, GameManager::Load& load) {
  if (&sender != &LoadLevelFinished_UI_EventEx) return;
  // A StartupNull load is not reported to SceneChangeManager as a finished in-game load.
  if (load == GameManager::Load::StartupNull) return;
  if (SceneChangeManager* change = SceneChangeManager::Instance()) change->OnLoadIngameFinished();
}

}  // namespace Korvane
