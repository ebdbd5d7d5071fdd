#include "play/IngameManager.h"

#include <string>

#include "core/flow/UICommunicationManager.h"
#include "core/flow/ViewManager.h"

#include "ads/KorvaneAdManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/GameProfileManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/GarageGameManager.h"
#include "screens/IngameViewManager.h"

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

void IngameManager::Prepare2PlayCrush() {
  SetIngameState(GameState::PrepareToPlayCrush);
  // The crush mode is the only one here: the garage root is put away.
  if (GarageGameManager* garage = GarageGameMgr.get()) garage->Uninit();
  GameDataSerializationManager* save = nullptr;
  if (auto* root = KorvaneGameCommercializationManager::Instance()) save = root->GameDataSerializationMgr.get();
  if (save) {
    LifetimeData& life = save->LifetimeDataCollector;
    CurrentLevel = life.SavedLevelIndex;
    if (life.SavedFristEnterGame == 1) {
      GameProfileManager::ProfileEnd(GameProfileManager::ProfileTag::PrivacyPolicy2Level_1);
      GameProfileManager::ProfileEnd(GameProfileManager::ProfileTag::FirstBoost2Level_1);
      life.SavedFristEnterGame = 0;
      save->SaveLifetimeData();
    } else {
      GameProfileManager::ProfileEnd(GameProfileManager::ProfileTag::To_Level_);
    }
  } else {
    engine::Log::Error("IngameManager.Prepare2PlayCrush: no save data to read the level from");
  }
  engine::Log::Info("IngameManager.Prepare2PlayCrush level " + std::to_string(CurrentLevel));
  if (ViewManager* view = ViewManager::Instance())
    if (IngameViewManager* screens = view->IngameViewManager())
      screens->ChangeState(save && save->UnlockIDAtLevelInit() != -1 ? IngameViewStates::Assemble
                                                                      : IngameViewStates::Main);
  KorvaneAdManager::ShowBannerAd(std::string(KorvaneAdManager::MainNativeAdPos));
}

void IngameManager::LoadSubScene(int sceneIndex) {
  SetIngameState(GameState::Loading_SubScene);
  if (ViewManager* view = ViewManager::Instance())
    view->ChangeScene2Ingame(ViewManager::IngameIndex(sceneIndex, UICommunicationManager::GetCurrentSavepointIndex()));
}

}  // namespace Korvane
