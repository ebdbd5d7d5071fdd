#include "play/IngameManager.h"

#include "core/UICommunicationManager.h"
#include "core/ViewManager.h"

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "screens/GarageGameManager.h"

namespace Korvane {

ENGINE_COMPONENT(IngameManager);

void IngameManager::Awake() {
  // A newer instance replaces the older one.
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
  // The services root's level rules read the run's current level.
  if (KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance())
    root->SetCurrentLevelQuery([] {
      IngameManager* ingame = Instance();
      return ingame ? ingame->CurrentVirtualLevel() : 0;
    });
}

void IngameManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void IngameManager::HandlePlayerDied(float delayTime) { StartRoutine(DelayGameOver(delayTime)); }

engine::Routine IngameManager::DelayGameOver(float delayTime) {
  co_await engine::WaitForSecondsRealtime{delayTime};
  GameOver();
}

void IngameManager::LoadSubScene(int sceneIndex) {
  SetIngameState(GameState::Loading_SubScene);
  if (ViewManager* view = ViewManager::Instance())
    view->ChangeScene2Ingame(ViewManager::IngameIndex(sceneIndex, UICommunicationManager::GetCurrentSavepointIndex()));
}

}  // namespace Korvane
