#pragma once
// The persistent level-flow manager: waits for the start-up dependencies, loads a level scene
// additively with its load events, unloads it again, and picks the level's scene name from the
// A/B results.

#include <cstdint>
#include <string>
#include <vector>

#include "core/kit/FastEvent.h"
#include "core/kit/MulticastAction.h"
#include "core/kit/PersistentBehaviour.h"
#include "core/flow/Savepoint.h"
#include "core/flow/SavepointManager.h"
#include "core/flow/SpawnManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

class GameManager : public PersistentBehaviour<GameManager> {
 public:
  using SavepointIndex = SavepointManager::SavepointIndex;
  using CharacterType = Savepoint::CharacterType;

  enum class State : std::int32_t { Startup = 0, WaitSignIn = 1, Playing = 2, Fading = 3, LoadingScenes = 4 };
  enum class Load : std::int32_t { Startup = 0, Respawn = 1, Chapter = 2, StartupNull = 3 };

  // Something the start-up waits for.
  class IDependency {
   public:
    virtual ~IDependency() = default;
    virtual bool IsReady() = 0;
  };

  inline static MulticastAction<Load, CharacterType> loadFinished;
  inline static MulticastAction<Load, CharacterType> loadStarted;
  inline static MulticastAction<Load, float> loadProgress;
  inline static MulticastAction<> unLoadFinished;
  inline static MulticastAction<> levelCompleted;
  inline static MulticastAction<> levelFailed;
  inline static FastEvent scenesLoaded{128};
  inline static std::vector<IDependency*> dependencyList;

  // Authored: level scene assets and names, used only without the game-services root.
  std::vector<std::string> scenes;
  std::vector<std::string> sceneNames;

  std::string currentLoadedScene;
  engine::Ref<engine::GameObject> characterModel;
  SpawnManager spawnManager;
  bool isInitFinished = false;
  State state = State::Startup;
  engine::Routine loadRoutine;
  float timeScale = 1;
  float freezeTimeScale = 1;
  float oldTimeScale = 1;
  int loadCount = 0;
  // Only the first scene-name choice since start-up reads the garage test.
  bool isFirstGetABTestSinceBoot = true;

  // Each does nothing without an instance; a load asked for while one runs is refused (logged).
  static void LoadSavepoint(SavepointIndex index);
  static void Respawn(SavepointIndex index);
  static bool IsLoading();
  static bool IsLoadingScenes();
  static bool IsPlaying();
  static bool IsMasterScene();
  static void QuitGame();
  static void SubscribeDependency(IDependency* dependency);
  static void UnsubscribeDependency(IDependency* dependency);
  static void CompleteLevel();
  static void FailLevel();

  engine::GameObject* CharacterModel() const { return characterModel.get(); }
  void SetCharacterModel(engine::GameObject* model) { characterModel = model; }
  bool IsInitFinished() const { return isInitFinished; }
  // A load runs from its request to its loadFinished.
  bool IsLoadInFlight() const { return loadInFlight_; }
  // The last load's level scene could not be loaded (unknown or failed); its road still ended
  // with loadFinished, with no level scene in place.
  bool LastLoadFailed() const { return lastLoadFailed_; }
  // What went wrong with that load: the scene and the fault; empty when it loaded.
  const std::string& LastLoadFault() const { return lastLoadFault_; }

  // Starts the load road of that kind (the game's own loads go through LoadSavepoint).
  void StartSceneLoad(Load load, SavepointIndex index);
  std::string GetSubSceneName(int subsceneIndex);
  const std::string& GetUnloadSceneName() const { return currentLoadedScene; }
  // Starts the unload road of the current level scene; the index is not used.
  void UnloadAllCullers_WaiUntilDone(SavepointIndex index);
  // Reloads the active scene by build index; nothing in the game starts it.
  engine::Routine ReloadWholeScene(SavepointIndex index);
  void UpdateTimeScale();

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void Update() override;

 protected:
  void Initialize() override;
  void Shutdown() override {}

 private:
  bool IsDependenciesReady() const;
  void FreezeGame() { freezeTimeScale = 0; }
  void UnfreezeGame() { freezeTimeScale = 1; }
  std::string FallbackSceneName(int subsceneIndex) const;

  engine::Routine WaitForDependencies();
  engine::Routine FadeAndReload(Load load, SavepointIndex index);
  engine::Routine Reload(Load load, SavepointIndex index);
  engine::Routine LoadSubscene(Load load, SavepointIndex index);
  engine::Routine UnloadRoutine();

  bool loadInFlight_ = false;
  int roadSerial_ = 0;  // one per load road started
  bool lastLoadFailed_ = false;
  std::string lastLoadFault_;
};

}  // namespace Korvane
