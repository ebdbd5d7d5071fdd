/*
 * Declares the static events that senders dispatch without holding an instance, and the persistent
 * object that listens to them. Every event has a handle member of matching name, passed to
 * Register in Initialize and to Unregister in Shutdown. The Handle methods run the other way, from
 * game results to the UI.
 */
#pragma once
// The logic end of the message bridge: receives the logic events and drives the game manager,
// the spawn manager and the level's play logic; turns their results into UI events.

#include <cstdint>

#include "core/kit/FastEvent.h"
#include "core/kit/FastEventEx.h"
#include "core/flow/GameManager.h"
#include "core/kit/PersistentBehaviour.h"
#include "core/flow/SavepointManager.h"

namespace engine {
// Only pointers to these two types appear here, so declarations are enough.
class GameObject;
class Transform;
}  // namespace engine

namespace Korvane {

// One listener base is needed per payload type, and each brings its own OnFastEventEx overload. A
// new event with a new payload therefore needs another base and another override.
class GameLogicCommunicationManager : public PersistentBehaviour<GameLogicCommunicationManager>,
                                      public IFastEventListener,
                                      public IFastEventExListener<SavepointManager::SavepointIndex>,
                                      public IFastEventExListener<engine::Transform*>,
                                      public IFastEventExListener<engine::GameObject*> {
 public:
  using SavepointIndex = SavepointManager::SavepointIndex;

  // Count is the number of modes, not a mode that can be chosen.
  enum class LEVELMODE : std::int32_t { NORMAL = 0, MIRROR = 1, Count = 2 };

  inline static FastEvent StartGame_Logic_Event{8};
  // Registered like the others, but OnFastEvent takes no action on it; the same holds for resume,
  // end, both camera events and deactivate.
  inline static FastEvent PauseGame_Logic_Event{8};
  inline static FastEvent ResumeGame_Logic_Event{8};
  inline static FastEvent EndGame_Logic_Event{8};
  // The index travels with the event, but the handler revives without reading it.
  inline static FastEventEx<SavepointIndex> Respawn_Logic_EventEx{8};
  inline static FastEventEx<SavepointIndex> LoadLevel_Logic_EventEx{8};
  inline static FastEventEx<SavepointIndex> UnloadLevel_Logic_EventEx{8};
  inline static FastEvent DisableCamera_Logic_Event{8};
  inline static FastEvent EnableCamera_Logic_Event{8};
  inline static FastEventEx<engine::Transform*> ActivateCharacter_Logic_EventEx{8};
  inline static FastEvent DeactivateCharacter_Logic_Event{8};
  inline static FastEventEx<engine::GameObject*> ReplaceCharacterModel_LogicEventEx{8};

  // These must keep their values between Initialize and Shutdown, or the wrong registration is
  // removed.
  int startGame_Logic_Handle = -1;
  int pauseGame_Logic_Handle = -1;
  int resumeGame_Logic_Handle = -1;
  int endGame_Logic_Handle = -1;
  int respawn_Logic_Handle = -1;
  int loadLevel_Logic_Handle = -1;
  int unloadLevel_Logic_Handle = -1;
  int disableCamera_Logic_Handle = -1;
  int enableCamera_Logic_Handle = -1;
  int activateCharacter_Logic_Handle = -1;
  int deactivateCharacter_Logic_Handle = -1;
  int replaceCharacterModel_Logic_Handle = -1;

  void HandlePlayerDied();
  void HandleCompletedLevel();
  void HandleLoadLevelFinished(GameManager::Load load, GameManager::CharacterType characterType);
  void HandleUnLoadLevelFinished();
  void HandleLoadLevelProgress(GameManager::Load load, float progress);
  void HandleCharacterSpawned();
  // Turns off game input only; time and the level state are untouched.
  void SuspendGameLogic();

  static int GetVisualLevel();
  static bool IsMainSceneReady();
  // Constant: MIRROR is never reported.
  static LEVELMODE GetLevelMode() { return LEVELMODE::NORMAL; }
  // Always writes -1, so a caller must not use the result as a subscene index unchecked.
  static void GetCurrentSavePoint(int& subsceneIndex) { subsceneIndex = -1; }
  static void SaveGame(int, int) {}
  static void OnLevelFirstTouch();
  static void EnableYRollHintShow(bool enable);

  void OnFastEvent(FastEvent& sender) override;
  void OnFastEventEx(FastEventEx<SavepointIndex>& sender, SavepointIndex& index) override;
  void OnFastEventEx(FastEventEx<engine::Transform*>& sender, engine::Transform*& transform) override;
  void OnFastEventEx(FastEventEx<engine::GameObject*>& sender, engine::GameObject*& model) override;

 protected:
  void Initialize() override;
  void Shutdown() override;

 private:
  static void UnsuspendGameLogic();
  void StartGame();

  // Handles of the callbacks on GameManager and SpawnManager, kept apart from the event handles
  // above because those sources have Remove instead of Unregister.
  int loadFinishedHandle_ = 0;
  int unLoadFinishedHandle_ = 0;
  int loadProgressHandle_ = 0;
  int characterSpawnedHandle_ = 0;
};

}  // namespace Korvane
