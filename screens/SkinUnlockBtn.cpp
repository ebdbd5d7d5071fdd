/*
 * Shows a reward button whose look follows whether a rewarded advert is ready, and turns a tap
 * into an advert request or a toast. Awake reads the readiness once, and between OnEnable and
 * OnDisable HandleRewardedAdState follows its changes. OnShow opens a new round by clearing
 * isRewardedGet. A tap while ready reaches BtnClickSkinUnlock_Ad, which records the click and
 * hands two callbacks to the advert request; the first of them unlocks the vehicle chosen at tap
 * time.
 */
#include "screens/SkinUnlockBtn.h"

#include <memory>

#include "ads/KorvaneAdManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/ScreenContext.h"
#include "sdk/KorvaneUsageManager.h"

namespace Korvane {

ENGINE_COMPONENT(SkinUnlockBtn);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void SkinUnlockBtn::Serialize(engine::Fields& f) {
  f("btnRoot", btnRoot);
  f("goAd", goAd);
  f("goLoading", goLoading);
  f("goUnlock", goUnlock);
}

void SkinUnlockBtn::Awake() { isRewardedAdReady = ScreenContext::Run().IsRequestRewardedAdValid(); }

// Dropping earlier registrations first keeps one listener of each kind if this runs twice in a
// row; otherwise one tap would run the click handler twice.
void SkinUnlockBtn::OnEnable() {
  OnDisable();
  readyHandle_ = KorvaneAdManager::actionRewardedAdValidState.Add([this](bool ready) { HandleRewardedAdState(ready); });
  if (engine::Button* b = btnRoot.get()) click_ = b->onClick.AddListener([this] { BtnClickSkinUnlock(); });
}

void SkinUnlockBtn::OnDisable() {
  KorvaneAdManager::actionRewardedAdValidState.Remove(readyHandle_);
  if (engine::Button* b = btnRoot.get()) b->onClick.RemoveListener(click_);
}

void SkinUnlockBtn::OnShow() {
  isRewardedGet = false;
  if (engine::Button* b = btnRoot.get()) b->gameObject().SetActive(true);
  UpdateButtonState();
}

void SkinUnlockBtn::OnHide() {
  if (engine::Button* b = btnRoot.get()) b->gameObject().SetActive(false);
}

// Clears all three objects before choosing, so goUnlock and goLoading are not left on together:
// ready shows goAd with goUnlock, not ready shows goAd with goLoading.
void SkinUnlockBtn::UpdateButtonState() {
  SetActive(goAd, false);
  SetActive(goLoading, false);
  SetActive(goUnlock, false);
  SetActive(goAd, true);
  SetActive(isRewardedAdReady ? goUnlock : goLoading, true);
}

void SkinUnlockBtn::HandleRewardedAdState(bool inIsReady) {
  if (inIsReady == isRewardedAdReady) return;
  isRewardedAdReady = inIsReady;
  UpdateButtonState();
}

void SkinUnlockBtn::BtnClickSkinUnlock() {
  if (isRewardedAdReady)
    BtnClickSkinUnlock_Ad();
  else
    ScreenContext::Run().PopupToast();
}

void SkinUnlockBtn::BtnClickSkinUnlock_Ad() {
  OnHide();
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  // Read before the advert starts, so the reward goes to this vehicle even if the current level
  // changes meanwhile; -1 stands for no manager.
  const std::int32_t willUnlockID = root ? root->GetLevelUnlockVehicleID(ScreenContext::Run().CurrentLevel()) : -1;
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::model_page_click);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, ScreenContext::Coins());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, ScreenContext::ShownLevel());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::ID, willUnlockID);
  KorvaneUsageManager::RecordDictionary(EventPath::model_page_click, dict);
  // Held by shared pointer so that copies of the callback see the same flag.
  auto isCallback = std::make_shared<bool>(false);
  // The callbacks can run after this component is gone, so they hold a Ref and check it instead of
  // capturing this.
  engine::Ref<SkinUnlockBtn> self(this);
  ScreenContext::Run().RequestRewardedAd(
      KorvaneAdManager::RewardedAdTag::giant_unlock_giant_R, ScreenContext::ShownLevel(),
      [self, willUnlockID](KorvaneAdManager::RewardedAdTag) {
        SkinUnlockBtn* btn = self.get();
        // A second reward call in the same round stops here, so the vehicle is unlocked once until
        // OnShow clears the flag.
        if (!btn || btn->isRewardedGet) return;
        btn->isRewardedGet = true;
        if (KorvaneGameCommercializationManager* r = ScreenContext::Root()) r->OnUnlockVehicle(willUnlockID);
        btn->OnHide();
      },
      [self, isCallback](KorvaneAdManager::RewardedAdTag, KorvaneAdManager::RewardedAd_Result) {
        SkinUnlockBtn* btn = self.get();
        if (!btn || *isCallback) return;
        *isCallback = true;
        if (btn->isRewardedGet)
          if (engine::Button* b = btn->btnRoot.get()) b->gameObject().SetActive(true);
      });
}

}  // namespace Korvane
