#pragma once
// Carries out a change to a level scene: shows the loading screen, unloads the old level and
// loads the new one through the message bridge, animates the loading text and bar while it
// waits, hands over to the in-level flow and hides the loading screen.
#include "core/flow/ViewManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

class LoadingViewController;

class SceneChangeManager : public engine::Component {
 public:
  using SceneType = ViewManager::SceneType;
  using IngameIndex = ViewManager::IngameIndex;
  // A level road still running after this many real seconds is logged once; the change waits
  // on, since a slow load is not a failed one (a failed load ends its road and is offered again).
  static constexpr float kSlowRoadNotice = 30.0f;

  static SceneChangeManager* Instance() { return instance_.get(); }

  SceneType lastTargetScene = SceneType::None;
  SceneType targetScene = SceneType::None;
  SceneType loadedScene = SceneType::None;
  bool loadIngameFinished = false;
  bool unLoadIngameFinished = false;
  float loadIngameProgress = 0;
  IngameIndex ingameIndexCache{0, 0};

  engine::Routine ChangeScene(SceneType inTargetScene, IngameIndex ingameIndex);
  engine::Routine ChangeScene(SceneType inTargetScene);
  engine::Routine UnloadScene(SceneType scene) { return UnLoadSceneAsync(scene); }
  engine::Routine UnLoadSceneAsync(SceneType scene);
  engine::Routine LoadSceneAsync(SceneType scene);

  void OnLoadIngameFinished() { loadIngameFinished = true; }
  void OnUnLoadIngameFinished() { unLoadIngameFinished = true; }
  void OnLoadIngameProgress(float progress) { loadIngameProgress = progress; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ChangeToIngame();
  engine::Routine UnloadIngame();
  engine::Routine LoadIngame(SceneType scene);
  engine::Routine LoadIngameOnce(engine::Ref<LoadingViewController> loading);
  static bool IsFirstEnterGame();

  inline static engine::Ref<SceneChangeManager> instance_;
};

}  // namespace Korvane
