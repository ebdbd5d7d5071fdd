#pragma once
// The root of the game's views, kept across scene loads: it holds the loading screen and the
// in-game view manager, loads the garage scene once the game services are ready, asks for
// the first level, and owns the one request by which anything changes to a level.
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

class IngameViewManager;
class LoadingViewController;

class ViewManager : public engine::Component {
 public:
  enum class SceneType : std::int32_t { None = 0, Ingame = 1, Count = 2 };
  struct IngameIndex {
    std::int32_t subsceneIndex = 0;
    std::int32_t savepointIndex = 0;
    IngameIndex() = default;
    IngameIndex(std::int32_t subscene, std::int32_t savepoint) : subsceneIndex(subscene), savepointIndex(savepoint) {}
  };

  static ViewManager* Instance() { return instance_.get(); }

  engine::Ref<Korvane::LoadingViewController> loadingViewControl;
  engine::Ref<Korvane::IngameViewManager> ingameViewManager;
  Korvane::LoadingViewController* LoadingViewController() const { return loadingViewControl.get(); }
  Korvane::IngameViewManager* IngameViewManager() const { return ingameViewManager.get(); }

  // Dropped, not queued, while a change runs.
  void ChangeScene2Ingame(IngameIndex ingameIndex);
  bool IsChangingScene() const { return crChangeScene.IsRunning(); }
  void OnCRChangeScene2IngameFinished() { crChangeScene = {}; }
  void OnHideSceneIngame();
  void OnBeforeChangeScene(SceneType fromScene);
  void OnAfterChangeScene(SceneType toScene);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartRoutineOfRoot();
  engine::Routine CRChangeScene2Ingame(IngameIndex ingameIndex);

  engine::RoutineHandle crChangeScene;
  // The one wait reused by every poll of the garage load.
  engine::WaitForSecondsRealtime waitForSecondsRealtim0Point05s{0.05f};
  bool isFirst_ = false;
  inline static engine::Ref<ViewManager> instance_;
};

}  // namespace Korvane
