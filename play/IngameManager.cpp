/*
 * Steers the screens, game state and bookkeeping around a level run. The one instance survives
 * scene loads and waits for the services root before it reads the current level. A run passes from
 * Prepare2PlayCrush, in some cases through the assembly sequence, to PlayingGame, then to GameOver
 * or CompletedLevel, and Settle2PrepareGame loads the next level or the same one again.
 * CurrentLevel is zero-based and is reported as one more; TimeElapsedCurrentLevel and runSettled_
 * belong to the run and are reset when play starts.
 */
#include "play/IngameManager.h"

#include <string>

#include "core/flow/UICommunicationManager.h"
#include "core/flow/ViewManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/GameProfileManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "play/CrushGameManager.h"
#include "play/GamePlayLogic.h"
#include "screens/GarageGameManager.h"
#include "screens/IngameViewManager.h"
#include "sdk/ABTest_DIV.h"
#include "sdk/KorvaneSDKManager.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(IngameManager);

namespace {

KorvaneGameCommercializationManager* Root() { return KorvaneGameCommercializationManager::Instance(); }

GameDataSerializationManager* Save() { return KorvaneGameCommercializationManager::SaveOrNull(); }

// Does nothing while no view or screen manager exists, so callers need not check.
void Screen(IngameViewStates state) {
  if (ViewManager* view = ViewManager::Instance())
    if (IngameViewManager* screens = view->IngameViewManager()) screens->ChangeState(state);
}

}  // namespace

void IngameManager::Awake() {
  if (IngameManager* old = instance_.get(); old && old != this) {
    // A second controller is an authoring fault: the first one stays, kept across loads.
    engine::Log::Error("IngameManager: a second instance on \"" + gameObject().name() + "\" is removed");
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
  // The services root's level rules read the run's current level.
  if (KorvaneGameCommercializationManager* root = Root())
    root->SetCurrentLevelQuery([] {
      // Looks the instance up on every call instead of capturing this one, so the query gives 0
      // after the manager is destroyed.
      IngameManager* ingame = Instance();
      return ingame ? ingame->CurrentVirtualLevel() : 0;
    });
}

void IngameManager::Start() {
  // A second instance marked for removal in Awake must not start the services wait.
  if (instance_.get() == this) StartRoutine(StartAfterServices());
}

void IngameManager::OnDestroy() {
  // A removed second instance must not clear the reference to the one that stays.
  if (instance_.get() == this) instance_.reset();
}

engine::Routine IngameManager::StartAfterServices() {
  // Checks once a frame, since the services root may not exist yet or may still be initialising.
  // The level is read and the diversions are triggered only after that.
  while (true) {
    KorvaneGameCommercializationManager* root = Root();
    if (root && root->IsInitFinished()) break;
    co_await engine::NextFrame{};
  }
  CurrentLevel = UICommunicationManager::GetCurrentLevel();
  for (ABTest_DIV div : {ABTest_DIV::DIV_LEVEL_UP_TEST, ABTest_DIV::DIV_MISSION_ORDER26, ABTest_DIV::DIV_ROAD_BASE18,
                         ABTest_DIV::DIV_SESSION_STANDARD, ABTest_DIV::DIV_GARAGE_TEST, ABTest_DIV::DIV_CAMERA_TEST,
                         ABTest_DIV::DIV_AD_START27, ABTest_DIV::DIV_RANK_LIST, ABTest_DIV::DIV_AD_POSITION,
                         ABTest_DIV::DIV_PROP_ASSEMBLE})
    KorvaneSDKManager::TriggerDiversion(div);
}

void IngameManager::Update() {
  const float dt = engine::Time::deltaTime();
  KorvaneAdManager::UpdateData(dt);
  // Counts in every state; PlayingGame sets it back to zero when the run begins.
  TimeElapsedCurrentLevel += dt;
}

void IngameManager::LoadSubScene(int sceneIndex) {
  SetIngameState(GameState::Loading_SubScene);
  if (ViewManager* view = ViewManager::Instance())
    view->ChangeScene2Ingame(ViewManager::IngameIndex(sceneIndex, UICommunicationManager::GetCurrentSavepointIndex()));
}

void IngameManager::ChangeGameMode(GameMode destMode) {
  // The mode being left is shut down before the other is set up. A manager that is not registered
  // is skipped.
  if (destMode == GameMode::Garage) {
    if (CrushGameManager* crush = CrushGameMgr.get()) crush->Uninit();
    if (GarageGameManager* garage = GarageGameMgr.get()) garage->Init();
    return;
  }
  if (GarageGameManager* garage = GarageGameMgr.get()) garage->Uninit();
  if (CrushGameManager* crush = CrushGameMgr.get())
    crush->Init();
  else
    engine::Log::Warning("IngameManager: no crush root registered to show");
}

void IngameManager::Prepare2PlayCrush() {
  SetIngameState(GameState::PrepareToPlayCrush);
  // A new run may be settled again; without this, CompletedLevel would turn its win away.
  runSettled_ = false;
  ChangeGameMode(GameMode::Crush);
  GameDataSerializationManager* save = Save();
  if (save) {
    LifetimeData& life = save->LifetimeDataCollector;
    CurrentLevel = life.SavedLevelIndex;
    // The first entry closes its two one-time profiles and saves the cleared flag, so later
    // entries close To_Level_, the profile that Settle2PrepareGame begins.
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
  // A newly unlocked item sends the player to the assembly screen first; AssembleFinish later
  // switches to the main screen.
  Screen(save && save->UnlockIDAtLevelInit() != -1 ? IngameViewStates::Assemble : IngameViewStates::Main);
  KorvaneAdManager::ShowBannerAd(std::string(KorvaneAdManager::MainNativeAdPos));
}

void IngameManager::AssemblePlayer() {
  if (GamePlayLogic* play = GamePlayLogic::Instance())
    play->DoAssemblePlayer();
  else
    engine::Log::Warning("IngameManager.AssemblePlayer: no level loaded");
}

void IngameManager::AssembleFinish() { Screen(IngameViewStates::Main); }

void IngameManager::PlayingGame() {
  SetIngameState(GameState::PlayingCrush_Normal);
  runSettled_ = false;
  Screen(IngameViewStates::Playing);
  if (UICommunicationManager* ui = UICommunicationManager::instance()) ui->HandleStartGame();
  TimeElapsedCurrentLevel = 0.0f;
  KorvaneSDKManager::OnGameStarted(CurrentLevel + 1);
  TLog::Add("path_level", "enter_level", "level", CurrentLevel + 1);
}

// Resumes the run with its level and elapsed time kept, so the time reported at the end includes
// the part before the revive. Clearing runSettled_ lets the revived run settle.
void IngameManager::GameRevive() {
  SetIngameState(GameState::PlayingCrush_Revive);
  runSettled_ = false;
  Screen(IngameViewStates::Playing);
  if (UICommunicationManager* ui = UICommunicationManager::instance()) ui->HandleReviveGame();
  KorvaneSDKManager::OnGameStarted(CurrentLevel + 1);
}

void IngameManager::HandlePlayerDied(float delayTime) { StartRoutine(DelayGameOver(delayTime)); }

engine::Routine IngameManager::DelayGameOver(float delayTime) {
  co_await engine::WaitForSecondsRealtime{delayTime};
  GameOver();
}

void IngameManager::GameOver() {
  SetIngameState(GameState::GameOver);
  KorvaneGameCommercializationManager* root = Root();
  if (root && root->GameDataSerializationMgr) root->OnLevelEndSettleBase(GameState::GameOver);
  KorvaneSDKManager::OnGameFinished(false, TimeElapsedCurrentLevel, CurrentLevel + 1);
  GameDataSerializationManager* save = Save();
  // Without save data the count is 1. The second-failure screen needs both a plane offer and at
  // least 3 attempts: 2 attempts with an offer still show the first-failure screen.
  const int attempts = save ? save->LifetimeDataCollector.SavedLevelAttemptCount : 1;
  const bool planeOffer = root && root->IsRewardPlaneNeedShow();
  Screen(planeOffer && attempts >= 3 ? IngameViewStates::SecondFailed : IngameViewStates::FirstFailed);
}

void IngameManager::ShowVictoryOrReward() {
  KorvaneGameCommercializationManager* root = Root();
  Screen(root && root->IsRewardObjectUnlockProgressCompleted() ? IngameViewStates::RewardGet
                                                                : IngameViewStates::Victory);
}

void IngameManager::CompletedLevel() {
  // One settlement per run: a doubled win report would settle and advance twice.
  if (runSettled_) {
    engine::Log::Warning("IngameManager.CompletedLevel: this run is already settled");
    return;
  }
  runSettled_ = true;
  SetIngameState(GameState::Completed);
  KorvaneGameCommercializationManager* root = Root();
  GameDataSerializationManager* save = Save();
  // Read before the settlement call, so the attempts reported are those that stood before it ran.
  const int attempts = save ? save->LifetimeDataCollector.SavedLevelAttemptCount : 1;
  if (root && root->GameDataSerializationMgr) root->OnLevelEndSettleBase(GameState::Completed);
  KorvaneSDKManager::OnGameFinished(true, TimeElapsedCurrentLevel, CurrentLevel + 1);
  KorvaneSDKManager::OnGameAttempted(CurrentLevel + 1, attempts);

  GameConfigManager* config = KorvaneGameCommercializationManager::ConfigOrNull();
  const bool rankList = config && config->EnableRankList();
  const bool showAfterUI = config && config->EnableFSTimeShowAfterUI();
  // Two switches give four endings: the leaderboard or the victory and reward choice, each shown
  // either directly or from the reply to an interstitial ad request.
  if (rankList && showAfterUI) {
    Screen(IngameViewStates::LeaderBoard);
  } else if (rankList) {
    // The reply is made once and reused. It ignores its arguments, so the leaderboard opens
    // whatever the ad's result.
    if (!rankReply_)
      rankReply_ = [](KorvaneAdManager::InterstitialAdTag, KorvaneAdManager::InterstitialAd_Result) {
        Screen(IngameViewStates::LeaderBoard);
      };
    KorvaneAdManager::RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag::giant_rank_F, CurrentLevel + 1,
                                            rankReply_);
  } else if (showAfterUI) {
    ShowVictoryOrReward();
  } else {
    if (!continueReply_)
      continueReply_ = [](KorvaneAdManager::InterstitialAdTag, KorvaneAdManager::InterstitialAd_Result) {
        // Looks the manager up when the reply arrives, as it may be gone by then.
        if (IngameManager* ingame = Instance()) ingame->ShowVictoryOrReward();
      };
    KorvaneAdManager::RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag::giant_continue_F, CurrentLevel + 1,
                                            continueReply_);
  }
}

void IngameManager::PlayingGarage() {
  SetIngameState(GameState::PlayingGarage);
  if (CrushGameManager* crush = CrushGameMgr.get()) crush->Uninit();
  if (GarageGameManager* garage = GarageGameMgr.get()) garage->Init();
  Screen(IngameViewStates::Garage);
}

engine::Component* IngameManager::GetGarageViewJoyStick() const {
  ViewManager* view = ViewManager::Instance();
  IngameViewManager* screens = view ? view->IngameViewManager() : nullptr;
  return screens ? screens->GetGarageViewJoyStick() : nullptr;
}

void IngameManager::Settle2PrepareGame() {
  // Must be worked out before LoadSubScene changes the state. After completing zero-based level 4,
  // next is 5 and the profile gets 6 and false; after a loss next stays 4, with 5 and true.
  const int next = CurrentLevel + (gameState == GameState::Completed ? 1 : 0);
  GameProfileManager::ProfileBegin(GameProfileManager::ProfileTag::To_Level_, engine::Time::realtimeSinceStartup(),
                                   GameProfileManager::DefaultProfileCallback, next + 1, next == CurrentLevel);
  LoadSubScene(next);
}

}  // namespace Korvane
