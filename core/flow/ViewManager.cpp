/*
 * Starts the view side of the game and runs level changes one at a time. The surviving instance
 * waits for the root manager, loads the garage scene, then asks IngameManager for the saved level.
 * Later changes run as a routine around SceneChangeManager, whose handle doubles as the busy flag.
 * The before and after hooks hide the in-game views and show or dismiss the loading screen.
 */
#include "core/flow/ViewManager.h"

#include <string>

#include "core/flow/LoadingViewController.h"
#include "core/flow/SceneChangeManager.h"
#include "core/flow/UICommunicationManager.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "play/IngameManager.h"
#include "screens/IngameViewManager.h"

namespace Korvane {

ENGINE_COMPONENT(ViewManager);

void ViewManager::Serialize(engine::Fields& f) {
  f("loadingViewControl", loadingViewControl);
  f("ingameViewManager", ingameViewManager);
}

void ViewManager::Awake() {
  // The first instance wins; a later copy removes its own object.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  // Start tests this flag, so a duplicate on its way out cannot load the garage scene again.
  isFirst_ = true;
  engine::DontDestroyOnLoad(&gameObject());
}

void ViewManager::Start() {
  if (isFirst_) StartRoutine(StartRoutineOfRoot());
}

// Only the registered instance clears the pointer; a duplicate being destroyed must leave the
// first one reachable.
void ViewManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

// The order matters: the scene name and saved level are read only after the root has finished
// initializing, and IngameManager is looked up only after the garage load is done.
engine::Routine ViewManager::StartRoutineOfRoot() {
  for (;;) {
    auto* root = KorvaneGameCommercializationManager::Instance();
    if (root && root->IsInitFinished()) break;
    co_await engine::NextFrame{};
  }
  engine::AsyncOperation garage =
      engine::SceneManager::LoadSceneAsync(std::string(GameConfigManager::GarageSceneName), engine::LoadSceneMode::Additive);
  while (!garage.isDone()) co_await waitForSecondsRealtim0Point05s;
  // Leaves one more frame between the finished load and the IngameManager lookup.
  co_await engine::NextFrame{};
  if (IngameManager* ingame = IngameManager::Instance())
    ingame->LoadSubScene(UICommunicationManager::GetCurrentLevel());
  else
    engine::Log::Error("ViewManager: no IngameManager to ask for the first level");
}

void ViewManager::ChangeScene2Ingame(IngameIndex ingameIndex) {
  if (crChangeScene.IsRunning()) return;
  crChangeScene = StartRoutine(CRChangeScene2Ingame(ingameIndex));
}

engine::Routine ViewManager::CRChangeScene2Ingame(IngameIndex ingameIndex) {
  if (SceneChangeManager* change = SceneChangeManager::Instance())
    co_await change->ChangeScene(SceneType::Ingame, ingameIndex);
  else
    engine::Log::Error("ViewManager: no SceneChangeManager to change the level");
  // Runs on the error path too, so a missing SceneChangeManager does not leave IsChangingScene
  // stuck at true.
  OnCRChangeScene2IngameFinished();
}

void ViewManager::OnHideSceneIngame() {
  if (Korvane::IngameViewManager* views = IngameViewManager()) views->ChangeState(IngameViewStates::HideAll);
}

void ViewManager::OnBeforeChangeScene(SceneType fromScene) {
  if (fromScene == SceneType::Ingame) OnHideSceneIngame();
  if (Korvane::LoadingViewController* loading = LoadingViewController()) loading->DoEnter();
}

void ViewManager::OnAfterChangeScene(SceneType) {
  if (Korvane::LoadingViewController* loading = LoadingViewController()) loading->DoExit();
}

}  // namespace Korvane
