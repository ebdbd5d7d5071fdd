/*
 * Answers the questions screens ask about the running level, the save and the config, and forwards
 * their commands to the managers that carry them out. Each Link method looks its manager up again
 * on every call and keeps no pointer, so it follows managers as they come and go. Without a
 * manager, queries give zero or null, while commands do nothing or log. The static accessors go
 * through the current runtime's service, whose link can be swapped, so callers should use Run()
 * rather than reach for the managers themselves.
 */
#include "screens/ScreenContext.h"

#include "core/flow/ViewManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/IngameViewManager.h"
#include "screens/RenderTargetManager.h"

namespace Korvane {

namespace {

// Null until the root view manager exists, so callers test the result before use.
IngameViewManager* Screens() {
  ViewManager* root = ViewManager::Instance();
  return root ? root->IngameViewManager() : nullptr;
}

}  // namespace

// The index counts from zero, and ShownLevel adds one for display. With no level flow this gives
// 0, so the shown level is 1.
int ScreenContext::Link::CurrentLevel() const {
  IngameManager* ingame = IngameManager::Instance();
  return ingame ? ingame->CurrentLevel : 0;
}

float ScreenContext::Link::TimeElapsedCurrentLevel() const {
  IngameManager* ingame = IngameManager::Instance();
  return ingame ? ingame->TimeElapsedCurrentLevel : 0.0f;
}

int ScreenContext::Link::RemainPlayerCount() const {
  GamePlayLogic* play = GamePlayLogic::Instance();
  return play ? play->GetRemainPlayerCount() : 0;
}

// Walks from the run to its Giant and on to the condition manager. Each link may be null, and a
// break anywhere in the chain counts as 0 removed blocks.
int ScreenContext::Link::RemovedBlockCount() const {
  GamePlayLogic* play = GamePlayLogic::Instance();
  auto* host = play ? play->Giant.get() : nullptr;
  auto* rule = host ? host->ConditionMgr() : nullptr;
  return rule ? rule->currentRemoveBlockCount : 0;
}

float ScreenContext::Link::StarScoreProgression() const {
  GamePlayLogic* play = GamePlayLogic::Instance();
  return play ? play->GetStarScoreProgression() : 0.0f;
}

int ScreenContext::Link::PresetPlayerCount() const {
  GamePlayLogic* play = GamePlayLogic::Instance();
  return play ? play->GetPresetPlayerCount() : 0;
}

int ScreenContext::Link::CostPlayerCount() const {
  GamePlayLogic* play = GamePlayLogic::Instance();
  return play ? play->costPlayerCount : 0;
}

int ScreenContext::Link::DropPlayerCount() const {
  GamePlayLogic* play = GamePlayLogic::Instance();
  return play ? play->GetDropPlayerCount() : 0;
}

// Handed out as a plain engine object, so callers can refer to the run without knowing
// GamePlayLogic.
engine::Object* ScreenContext::Link::LevelRun() const { return GamePlayLogic::Instance(); }

void ScreenContext::Link::SpawnTank() {
  if (GamePlayLogic* play = GamePlayLogic::Instance())
    play->SpawnTank(false);
  else
    engine::Log::Warning("ScreenContext: no level run to add a tank to");
}

void ScreenContext::Link::SpawnPlane() {
  if (GamePlayLogic* play = GamePlayLogic::Instance())
    play->SpawnPlane();
  else
    engine::Log::Warning("ScreenContext: no level run to add a plane to");
}

void ScreenContext::Link::GameRevive() {
  if (IngameManager* ingame = IngameManager::Instance()) ingame->GameRevive();
}

// Logs an error rather than a warning when the flow is absent, because the next level then does
// not load.
void ScreenContext::Link::Settle2PrepareGame() {
  if (IngameManager* ingame = IngameManager::Instance())
    ingame->Settle2PrepareGame();
  else
    engine::Log::Error("ScreenContext: no level flow to load the next level");
}

// Without a view manager the request is dropped silently, so a caller cannot tell from here
// whether the screen changed.
void ScreenContext::Link::ChangeState(IngameViewStates state) {
  if (IngameViewManager* screens = Screens()) screens->ChangeState(state);
}

void ScreenContext::Link::PopupToast() {
  if (IngameViewManager* screens = Screens()) screens->PopupToast();
}

// The texture belongs to the rig; the caller gets a plain pointer and must not delete it. Null
// means there is no rig, and in that case the model has not been placed either.
const engine::Texture* ScreenContext::Link::ShowPreview(engine::GameObject* model) {
  IngameViewManager* screens = Screens();
  RenderTargetManager* rig = screens ? screens->renderTargetMgr.get() : nullptr;
  if (!rig) return nullptr;
  rig->SetRenderTarget(model, true);
  return rig->RenderTargetTexture.get();
}

void ScreenContext::Link::HidePreview() {
  IngameViewManager* screens = Screens();
  if (RenderTargetManager* rig = screens ? screens->renderTargetMgr.get() : nullptr) rig->DoHide();
}

bool ScreenContext::Link::IsRequestRewardedAdValid() const { return KorvaneAdManager::IsRequestRewardedAdValid(); }

// Passes straight through. Being virtual, it lets a replacement link answer the handlers without
// showing an advert.
void ScreenContext::Link::RequestRewardedAd(KorvaneAdManager::RewardedAdTag tag, int level,
                                             const KorvaneAdManager::RewardHandler& onReward,
                                             const KorvaneAdManager::RewardedReply& onReply) {
  KorvaneAdManager::RequestRewardedAd(tag, level, onReward, onReply);
}

void ScreenContext::Link::RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag tag, int level,
                                                 const KorvaneAdManager::InterstitialReply& onReply) {
  KorvaneAdManager::RequestInterstitialAd(tag, level, onReply);
}

// The context belongs to the current runtime, so a link set with Use applies to that runtime's
// context. The link is never null: it starts as the default one, and Use(nullptr) puts the default
// back.
ScreenContext& ScreenContext::Current() { return engine::Runtime::Current().Service<ScreenContext>(); }

KorvaneGameCommercializationManager* ScreenContext::Root() { return KorvaneGameCommercializationManager::Instance(); }

GameDataSerializationManager* ScreenContext::Save() { return KorvaneGameCommercializationManager::SaveOrNull(); }

GameConfigManager* ScreenContext::Config() { return KorvaneGameCommercializationManager::ConfigOrNull(); }

std::int32_t ScreenContext::Coins() {
  GameDataSerializationManager* save = Save();
  return save ? save->NumEarnedCoins() : 0;
}

// Adds to the balance and writes the lifetime data in the same call: with 50 coins, a delta of 30
// stores 80. Without a save the coins are not kept, and only the error log tells of it.
void ScreenContext::AddCoins(std::int32_t delta) {
  GameDataSerializationManager* save = Save();
  if (!save) {
    engine::Log::Error("ScreenContext: no save to add coins to");
    return;
  }
  save->SetNumEarnedCoins(save->NumEarnedCoins() + delta);
  save->SaveLifetimeData();
}

}  // namespace Korvane
