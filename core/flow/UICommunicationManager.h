#pragma once
// The UI end of the message bridge: its Handle calls dispatch the logic events, it answers the
// UI events from the play logic and the game manager, and it answers the level queries.

#include "core/kit/FastEvent.h"
#include "core/kit/FastEventEx.h"
#include "core/flow/GameLogicCommunicationManager.h"
#include "core/flow/GameManager.h"
#include "core/kit/PersistentBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Korvane {

class UICommunicationManager : public PersistentBehaviour<UICommunicationManager>,
                               public IFastEventListener,
                               public IFastEventExListener<GameManager::Load> {
 public:
  inline static FastEvent PlayerDied_UI_Event{8};
  inline static FastEvent CompletedLevel_UI_Event{8};
  inline static FastEventEx<GameManager::Load> LoadLevelFinished_UI_EventEx{8};
  inline static FastEvent UnLoadLevelFinished_UI_Event{8};
  inline static FastEvent CharacterSpawned_UI_Event{8};

  int playerDied_UI_Handle = -1;
  int completedLevel_UI_Handle = -1;
  int loadLevelFinished_UI_Handle = -1;
  int unLoadLevelFinished_UI_Handle = -1;
  int characterSpawned_UI_Handle = -1;

  void HandleStartGame();
  void HandlePauseGame();
  void HandleResumeGame();
  void HandleEndGame();
  void HandleReviveGame();
  void HandleRespawn();
  void HandleLoadLevel(int subsceneIndex, int savepointIndex);
  void HandleUnloadLevel();
  void HandleDisableCamera();
  void HandleEnableCamera();
  void HandleActivateCharacter(engine::Transform* transform);
  void HandleDeactivateCharacter();
  void HandleReplaceCharacterModel(engine::GameObject* model);
  void HandleSuspendGameLogic();
  void UIReset();
  int GetAvaliableLevelCount() const;

  // The saved level, never below 0.
  static int GetCurrentLevel();
  static int GetVisualLevel();
  static int GetNextLevel();
  static int GetCurrentSavepointIndex() { return 0; }
  static bool IsMainSceneReady();
  static bool CurrentLevelIsNormal() { return true; }
  static GameLogicCommunicationManager::LEVELMODE GetLevelMode() {
    return GameLogicCommunicationManager::LEVELMODE::NORMAL;
  }
  static void ForceCompletedGame(int subsceneIndex, int savepointIndex);
  static void OnLevelFirstTouch() {}
  static void EnableYRollHintShow(bool enable);

  void OnFastEvent(FastEvent& sender) override;
  void OnFastEventEx(FastEventEx<GameManager::Load>& sender, GameManager::Load& load) override;

 protected:
  void Initialize() override;
  void Shutdown() override;

 private:
  // (IngameManager.CurrentLevel, 0): the index the revive, respawn and unload events carry.
  static SavepointManager::SavepointIndex CurrentLevelIndex(const char* caller);
};

}  // namespace Korvane
