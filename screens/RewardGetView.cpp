/*
 * Runs a screen that animates progress toward an unlock and then offers two buttons: claim, which
 * requests a rewarded advert, or give up. DoEnter attaches the listeners, then picks the vehicle
 * or the assemble-item path from the config. Either path looks up the unlock for the current level
 * and starts a routine that hides the buttons until the count has run. Claiming passes two
 * callbacks to the advert request, one granting the unlock and one leaving for Victory, with
 * enterView and isRewardedGet keeping each to a single effect. DoExit undoes the setup and hides
 * the object.
 */
#include "screens/RewardGetView.h"

#include <memory>

#include "ads/KorvaneAdManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/ScreenContext.h"
#include "sdk/KorvaneUsageManager.h"

namespace Korvane {

ENGINE_COMPONENT(RewardGetView);

namespace {

bool AssembleMode() {
  GameConfigManager* config = ScreenContext::Config();
  return config && config->EnablePlayerAssemble();
}

// Sends one usage record with the coin total and the shown level. The id is written only when
// withID is set, so the -1 passed on entry never reaches the record.
void ModelPageRecord(EventPath path, std::int32_t id, bool withID) {
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(path);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, ScreenContext::Coins());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, ScreenContext::ShownLevel());
  if (withID) KorvaneUsageManager::AddEventKeyValue(dict, EventKey::ID, id);
  KorvaneUsageManager::RecordDictionary(path, dict);
}

}  // namespace

void RewardGetView::Serialize(engine::Fields& f) {
  visual.Serialize(f);
  f("btnClaim", btnClaim);
  f("btnGiveup", btnGiveup);
}

void RewardGetView::OnDestroy() {
  visual.StopCount();
  visual.DropItem();
}

void RewardGetView::ShowButtons(bool show) {
  if (engine::Button* b = btnClaim.get()) b->gameObject().SetActive(show);
  if (engine::Button* b = btnGiveup.get()) b->gameObject().SetActive(show);
}

void RewardGetView::DoEnter() {
  gameObject().SetActive(true);
  Init();
  // The assemble path returns before the page-show record, just as BtnClickClaim sends its click
  // record for vehicles only.
  if (AssembleMode()) {
    UpdateAssembleItemUnlockVisual();
    return;
  }
  UpdateVehicleUnlockVisual();
  ModelPageRecord(EventPath::model_page_show, -1, false);
}

// Resets the per-visit flags, so a reward granted on an earlier visit does not block this one. The
// handles kept here are what Uninit needs to remove the same listeners.
void RewardGetView::Init() {
  enterView = true;
  isRewardedGet = false;
  if (engine::Button* b = btnClaim.get()) claimClick_ = b->onClick.AddListener([this] { BtnClickClaim(); });
  if (engine::Button* b = btnGiveup.get()) giveupClick_ = b->onClick.AddListener([this] { BtnClickGiveup(); });
}

void RewardGetView::Uninit() {
  enterView = false;
  if (engine::Button* b = btnClaim.get()) b->onClick.RemoveListener(claimClick_);
  if (engine::Button* b = btnGiveup.get()) b->onClick.RemoveListener(giveupClick_);
}

void RewardGetView::DoExit() {
  // The routine ends by showing the buttons, so it is stopped before the visuals are torn down.
  StopRoutine(crSkinUnlockAnim);
  visual.StopCount();
  visual.DropItem();
  Uninit();
  gameObject().SetActive(false);
}

void RewardGetView::UpdateVehicleUnlockVisual() {
  visual.HidePictures();
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  UnlockProgress progress = root ? root->GetLevelUnlockVehicleInfos(ScreenContext::Run().CurrentLevel()) : UnlockProgress{};
  // An ID of -1 means there is nothing to animate. No routine will run to bring the buttons back,
  // so they are shown here.
  if (progress.ID == -1) {
    ShowButtons(true);
    return;
  }
  if (GameDataSerializationManager* save = ScreenContext::Save()) save->SetUnlockIDShowedInRewardGetView(progress.ID);
  visual.ShowVehicle(progress.ID);
  StopRoutine(crSkinUnlockAnim);
  crSkinUnlockAnim = StartRoutine(CRSkinUnlockAnim(progress.progressStart, progress.progressDelta, 1.0f));
}

void RewardGetView::UpdateAssembleItemUnlockVisual() {
  visual.HidePictures();
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  UnlockProgress progress =
      root ? root->GetLevelUnlockAssembleItemInfos(ScreenContext::Run().CurrentLevel()) : UnlockProgress{};
  if (progress.ID == -1) {
    ShowButtons(true);
    return;
  }
  if (GameDataSerializationManager* save = ScreenContext::Save()) save->SetUnlockIDShowedInRewardGetView(progress.ID);
  visual.ShowItem(progress.ID);
  // At most one animation runs at a time; an older one left running would show the buttons in the
  // middle of the new count.
  StopRoutine(crSkinUnlockAnim);
  crSkinUnlockAnim = StartRoutine(CRSkinUnlockAnim(progress.progressStart, progress.progressDelta, 1.0f));
}

engine::Routine RewardGetView::CRSkinUnlockAnim(int startProgress, int deltaProgress, float animTime) {
  ShowButtons(false);
  visual.CountUp(startProgress, deltaProgress, animTime);
  // The wait takes the same animTime as the count, so the buttons stay hidden for its whole
  // length.
  co_await engine::WaitForSecondsRealtime{animTime};
  ShowButtons(true);
}

void RewardGetView::BtnClickClaim() {
  ShowButtons(false);
  // The mode is read once and captured, so the grant goes to the same kind of unlock the ID was
  // looked up for.
  const bool assemble = AssembleMode();
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  const int levelIndex = ScreenContext::Run().CurrentLevel();
  std::int32_t willUnlockID = -1;
  if (assemble) {
    if (root) willUnlockID = root->GetLevelUnlockAssembleItemID(levelIndex);
  } else {
    if (root) willUnlockID = root->GetLevelUnlockVehicleID(levelIndex);
    ModelPageRecord(EventPath::model_page_click, willUnlockID, true);
  }
  // The flag is shared on the heap, so every copy of the reply handler sees that one has already
  // run.
  auto isCallback = std::make_shared<bool>(false);
  engine::Ref<RewardGetView> self(this);
  auto onReward = [self, willUnlockID, assemble](KorvaneAdManager::RewardedAdTag) {
    RewardGetView* view = self.get();
    // The view serves only as the once-per-visit guard here. If it is gone, the unlock is still
    // granted through the root.
    if (view && view->isRewardedGet) return;
    if (view) view->isRewardedGet = true;
    KorvaneGameCommercializationManager* root = ScreenContext::Root();
    if (!root) return;
    if (assemble)
      root->OnUnlockAssembleItem(willUnlockID);
    else
      root->OnUnlockVehicle(willUnlockID);
  };
  auto onReply = [self, isCallback](KorvaneAdManager::RewardedAdTag, KorvaneAdManager::RewardedAd_Result) {
    if (*isCallback) return;
    *isCallback = true;
    // The advert result is not looked at: any reply leads on to Victory, and only onReward grants
    // the unlock.
    if (RewardGetView* view = self.get()) view->GoToVictory();
  };
  ScreenContext::Run().RequestRewardedAd(KorvaneAdManager::RewardedAdTag::giant_unlock_giant_R, ScreenContext::ShownLevel(),
                                      onReward, onReply);
}

void RewardGetView::BtnClickGiveup() {
  ShowButtons(false);
  ScreenContext::Run().ChangeState(IngameViewStates::Victory);
}

void RewardGetView::GoToVictory() {
  // A reply that arrives after DoExit finds enterView false and leaves the current screen alone.
  if (!enterView) return;
  enterView = false;
  ScreenContext::Run().ChangeState(IngameViewStates::Victory);
}

}  // namespace Korvane
