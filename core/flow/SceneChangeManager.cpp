/*
 * Moves the game from one scene to another, with real work only when the target is a level.
 * ChangeScene records the old and new targets, then ChangeToIngame unloads and loads between the
 * two ViewManager notifications. Load and unload requests go out through UICommunicationManager,
 * and the routines poll flags that the On... methods set when the work finishes. A failed load
 * loops through the loading screen's retry button until it succeeds or no retry can be offered.
 */
#include "core/flow/SceneChangeManager.h"

#include "core/flow/GameManager.h"
#include "core/flow/LoadingViewController.h"
#include "core/flow/UICommunicationManager.h"
#include "data/GameProfileManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/IngameManager.h"

namespace Korvane {

ENGINE_COMPONENT(SceneChangeManager);

void SceneChangeManager::Awake() {
  // The first instance wins; a later copy removes its own object.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void SceneChangeManager::OnDestroy() {
  // A removed duplicate also gets here; the check keeps it from clearing the reference to the live
  // instance.
  if (instance_.get() == this) instance_.reset();
}

bool SceneChangeManager::IsFirstEnterGame() {
  auto* root = KorvaneGameCommercializationManager::Instance();
  return root && root->IsFirstEnterGame();
}

engine::Routine SceneChangeManager::ChangeScene(SceneType inTargetScene, IngameIndex ingameIndex) {
  ingameIndexCache = ingameIndex;
  co_await ChangeScene(inTargetScene);
}

engine::Routine SceneChangeManager::ChangeScene(SceneType inTargetScene) {
  // Remembered before the overwrite, because ChangeToIngame unloads whatever was the target
  // before. From level to level both are Ingame, so the old level is unloaded first.
  lastTargetScene = targetScene;
  targetScene = inTargetScene;
  // For other targets only the two fields change.
  if (inTargetScene == SceneType::Ingame) co_await ChangeToIngame();
}

engine::Routine SceneChangeManager::ChangeToIngame() {
  ViewManager* view = ViewManager::Instance();
  if (view) view->OnBeforeChangeScene(lastTargetScene);
  co_await UnLoadSceneAsync(lastTargetScene);
  co_await LoadSceneAsync(targetScene);
  // Also reached when LoadIngame gave up without a level.
  if (view) view->OnAfterChangeScene(targetScene);
}

engine::Routine SceneChangeManager::UnLoadSceneAsync(SceneType scene) {
  if (scene == SceneType::Ingame) co_await UnloadIngame();
  else co_await engine::NextFrame{};
}

engine::Routine SceneChangeManager::LoadSceneAsync(SceneType scene) {
  if (scene == SceneType::Ingame) co_await LoadIngame(scene);
  else co_await engine::NextFrame{};
}

engine::Routine SceneChangeManager::UnloadIngame() {
  // Cleared before the request goes out, so a finish reported during the call itself is not lost.
  unLoadIngameFinished = false;
  if (UICommunicationManager* bridge = UICommunicationManager::instance()) bridge->HandleUnloadLevel();
  const float start = engine::Time::realtimeSinceStartup();
  bool noted = false;
  while (!unLoadIngameFinished) {
    if (!noted && engine::Time::realtimeSinceStartup() - start >= kSlowRoadNotice) {
      engine::Log::Warning("SceneChangeManager: the level unload is still running; waiting on");
      // Limits the warning to one per unload; the wait itself has no timeout.
      noted = true;
    }
    co_await engine::WaitForSecondsRealtime{0.05f};
  }
}

engine::Routine SceneChangeManager::LoadIngame(SceneType scene) {
  engine::Ref<LoadingViewController> loading;
  if (ViewManager* view = ViewManager::Instance()) loading = view->LoadingViewController();
  if (IsFirstEnterGame()) {
    while (loading && !loading->isBtnPlayBeClicked) co_await engine::WaitForSecondsRealtime{0.05f};
    // Begins after the Play press, so the time the player spends on the first screen is not
    // counted.
    GameProfileManager::ProfileBegin(GameProfileManager::ProfileTag::PrivacyPolicy2Level_1,
                                     engine::Time::realtimeSinceStartup(),
                                     GameProfileManager::DefaultProfileCallback);
  }
  // One pass per attempt. The loop ends on success, when no retry can be offered, or when the
  // loading screen has gone.
  for (;;) {
    co_await LoadIngameOnce(loading);
    GameManager* game = GameManager::instance();
    // A finished road does not mean a loaded level, so the result is asked for separately; without
    // a GameManager the load counts as successful.
    if (!game || !game->LastLoadFailed()) {
      if (IngameManager* ingame = IngameManager::Instance()) ingame->Prepare2PlayCrush();
      loadedScene = scene;
      co_return;
    }
    const std::string level = std::to_string(ingameIndexCache.subsceneIndex);
    // Without a retry button nothing could set isBtnRetryClicked, and the wait below would not
    // end.
    if (!loading || !loading->CanOfferRetry()) {
      engine::Log::Error("SceneChangeManager: level " + level + " did not load (" + game->LastLoadFault() +
                         "); no retry to offer, the change ends without a level");
      co_return;
    }
    engine::Log::Error("SceneChangeManager: level " + level + " did not load (" + game->LastLoadFault() +
                       "); offering a retry");
    loading->ShowLoadFailed();
    while (loading && !loading->isBtnRetryClicked) co_await engine::WaitForSecondsRealtime{0.05f};
    // The screen can disappear during the wait, which also ends the loop above; the change then
    // stops without another attempt.
    if (!loading) co_return;
    loading->HideLoadFailed();
    engine::Log::Info("SceneChangeManager: retrying level " + level);
  }
}

// One request of the level and the loading text and bar until its road finishes.
engine::Routine SceneChangeManager::LoadIngameOnce(engine::Ref<LoadingViewController> loading) {
  int dots = 0;
  // Both are reset before the request, so that a finish or progress reported during the call is
  // kept and a retry does not see the values of the failed attempt.
  loadIngameFinished = false;
  loadIngameProgress = 0;
  if (UICommunicationManager* bridge = UICommunicationManager::instance())
    bridge->HandleLoadLevel(ingameIndexCache.subsceneIndex, ingameIndexCache.savepointIndex);
  const float start = engine::Time::realtimeSinceStartup();
  bool noted = false;
  // One pass takes at least 0.05 + 0.5 = 0.55 real seconds, so the text changes at about that pace
  // and a finish can be noticed up to that much later.
  while (!loadIngameFinished) {
    if (!noted && engine::Time::realtimeSinceStartup() - start >= kSlowRoadNotice) {
      engine::Log::Warning("SceneChangeManager: level " + std::to_string(ingameIndexCache.subsceneIndex) +
                           " is still loading; waiting on");
      noted = true;
    }
    static const char* const texts[] = {"加载中.", "加载中..", "加载中..."};
    if (loading) loading->SetLoadingText(texts[dots]);
    dots = dots == 2 ? 0 : dots + 1;
    co_await engine::WaitForSecondsRealtime{0.05f};
    // On a first launch this holds the pass until FirstLoadTimeLimit has gone by since the Play
    // press, even if the level is already loaded.
    while (IsFirstEnterGame() && loading && !loading->IsTimeReady())
      co_await engine::WaitForSecondsRealtime{0.05f};
    // Progress 0.2 still shows 0.5, while 0.8 shows 0.8.
    if (loading) loading->SetLoadingAmount(std::max(0.5f, loadIngameProgress));
    co_await engine::WaitForSecondsRealtime{0.5f};
  }
}

}  // namespace Korvane
