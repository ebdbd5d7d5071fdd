/*
 * Drives a home-screen button that gives a helper vehicle either at once or after a rewarded
 * advert. The base class owns the whole flow, from binding and redrawing to the click and the
 * grant, and the tank and plane classes supply only the conditions, the event names and the grant
 * itself. Both paths end in GiveOnce, which remembers the level run that was served, and that
 * memory is what blocks a second helper in the same level.
 */
#include "screens/HelperVehicleBtn.h"

#include <memory>

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/ScreenContext.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(MainViewTankBtn);
ENGINE_COMPONENT(MainViewPlaneBtn);

void HelperVehicleBtn::Serialize(engine::Fields& f) {
  HomeButton::Serialize(f);
  f("goAd", goAd);
  f("goLoading", goLoading);
}

engine::Button* HelperVehicleBtn::button() const {
  engine::GameObject* root = btnRoot.get();
  return root ? root->GetComponent<engine::Button>() : nullptr;
}

void HelperVehicleBtn::SetRootShown(bool shown) { ShowRoot(shown); }

// Compares the run object itself, so a new level run makes the helper available again without any
// reset. With no run loaded the answer is false.
bool HelperVehicleBtn::GrantedForThisLevel() const {
  engine::Object* run = ScreenContext::Run().LevelRun();
  return run && grantedRun_.get() == run;
}

void HelperVehicleBtn::OnShow() {
  SetRootShown(true);
  Init();
  UpdateButtonState();
}

void HelperVehicleBtn::OnHide() {
  Uninit();
  SetRootShown(false);
}

void HelperVehicleBtn::Init() {
  // Unbinding first lets Init be called again without doubling the listeners. They capture this
  // directly, so Uninit has to run before the button is destroyed.
  Uninit();
  isRewardedAdReady = ScreenContext::Run().IsRequestRewardedAdValid();
  isRewardedGet = false;
  readyHandle_ = KorvaneAdManager::actionRewardedAdValidState.Add([this](bool ready) { HandleRewardedAdState(ready); });
  if (engine::Button* b = button()) click_ = b->onClick.AddListener([this] { Click(); });
  bound_ = true;
}

void HelperVehicleBtn::Uninit() {
  if (!bound_) return;
  bound_ = false;
  KorvaneAdManager::actionRewardedAdValidState.Remove(readyHandle_);
  if (engine::Button* b = button()) b->onClick.RemoveListener(click_);
}

void HelperVehicleBtn::UpdateButtonState() {
  // This only ever hides the root; showing it is left to OnShow and to an advert that ended
  // without a reward.
  ++redraws_;
  // Back on the home screen of a level that already took this helper: nothing more to give.
  if (GrantedForThisLevel()) SetRootShown(false);
  // Both marks go off first, so a button that no longer needs an advert does not keep an old one.
  if (engine::GameObject* o = goAd.get()) o->SetActive(false);
  if (engine::GameObject* o = goLoading.get()) o->SetActive(false);
  if (!NeedAd()) return;
  if (engine::GameObject* o = goAd.get()) o->SetActive(true);
  if (!isRewardedAdReady)
    if (engine::GameObject* o = goLoading.get()) o->SetActive(true);
}

void HelperVehicleBtn::HandleRewardedAdState(bool inIsReady) {
  // A repeated report of the same state causes no redraw.
  if (inIsReady == isRewardedAdReady) return;
  isRewardedAdReady = inIsReady;
  UpdateButtonState();
}

void HelperVehicleBtn::Record(const char* event, int type) const {
  TLog::Add("path_main", event, "type", type, "level", ScreenContext::ShownLevel());
}

void HelperVehicleBtn::Click() {
  if (GrantedForThisLevel()) return;
  if (NeedAd()) {
    // An advert that is not ready only brings up the toast; no click is recorded and the button
    // stays.
    if (!isRewardedAdReady) {
      ScreenContext::Run().PopupToast();
      return;
    }
    Record(Describe().clickEvent, 1);
    Ad();
    return;
  }
  Record(Describe().clickEvent, 0);
  Free();
}

void HelperVehicleBtn::GiveOnce() {
  // Remembered before Grant, so anything Grant sets off already sees this level as served.
  grantedRun_ = ScreenContext::Run().LevelRun();
  Grant();
}

void HelperVehicleBtn::Free() {
  SetRootShown(false);
  // The run is checked again because the public free entry reaches this without passing through
  // Click.
  if (GrantedForThisLevel()) return;
  GiveOnce();
  Record(Describe().successEvent, 0);
}

void HelperVehicleBtn::Ad() {
  SetRootShown(false);
  // Shared by the copies of the reply callback, so only the first reply to this request counts.
  auto isCallback = std::make_shared<bool>(false);
  engine::Ref<HelperVehicleBtn> self(this);
  auto onReward = [self](KorvaneAdManager::RewardedAdTag) {
    HelperVehicleBtn* btn = self.get();
    // isRewardedGet is cleared by each Init, while the run check outlasts closing and reopening
    // the screen; together they stop a repeated reward from giving a second helper.
    if (!btn || btn->isRewardedGet || btn->GrantedForThisLevel()) return;
    btn->isRewardedGet = true;
    btn->GiveOnce();
    // Hidden again because a reply that came before the reward will have brought the button back.
    btn->SetRootShown(false);
    btn->Record(btn->Describe().successEvent, 1);
  };
  auto onReply = [self, isCallback](KorvaneAdManager::RewardedAdTag, KorvaneAdManager::RewardedAd_Result) {
    HelperVehicleBtn* btn = self.get();
    if (!btn || *isCallback) return;
    *isCallback = true;
    // The button returns only when no reward has come and the screen is still bound, so a late
    // reply cannot show it after OnHide.
    if (!btn->isRewardedGet && btn->bound_) btn->SetRootShown(true);
  };
  ScreenContext::Run().RequestRewardedAd(Describe().tag, ScreenContext::ShownLevel(), onReward, onReply);
}

bool MainViewTankBtn::NeedShow() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardTankNeedShow();
}

HelperVehicleBtn::Member MainViewTankBtn::Describe() const {
  return {KorvaneAdManager::RewardedAdTag::giant_tank_mainpage_R, "home_page_tank_ad_click", "home_page_tank_ad_suc"};
}

bool MainViewTankBtn::NeedAd() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardTankNeedAd();
}

void MainViewTankBtn::Grant() {
  ScreenContext::Run().SpawnTank();
  // The use is booked after the spawn. Click has already chosen between free and advert by then,
  // so this affects only later presses.
  if (KorvaneGameCommercializationManager* root = ScreenContext::Root()) root->OnUseRewardTank();
}

bool MainViewPlaneBtn::NeedShow() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardPlaneNeedShow();
}

HelperVehicleBtn::Member MainViewPlaneBtn::Describe() const {
  return {KorvaneAdManager::RewardedAdTag::giant_plane_mainpage_R, "home_page_plane_ad_click", "home_page_plane_ad_suc"};
}

bool MainViewPlaneBtn::NeedAd() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardPlaneNeedAd();
}

void MainViewPlaneBtn::Grant() {
  ScreenContext::Run().SpawnPlane();
  if (KorvaneGameCommercializationManager* root = ScreenContext::Root()) root->OnUseRewardPlane();
}

}  // namespace Korvane
