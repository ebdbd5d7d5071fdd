/*
 * Takes one garage item from locked through building to finished, paid by coins over several
 * frames or by one rewarded advert. Init rebuilds garageItemData from the table row and the saved
 * record; the pads then start and stop the CoinPay and AdPay routines, and UpdateVisual redraws
 * from the state. Both payments, and an Init that finds the price already met, set the state to
 * Finished before calling OnBuildFinished, which records the result, unlocks the next coin item
 * and saves. That order matters because saving writes an unfinished record for items still in
 * Build.
 */
#include "screens/GarageItem.h"

#include <algorithm>
#include <cmath>

#include "ads/KorvaneAdManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "play/IngameManager.h"
#include "screens/GarageGameManager.h"
#include "screens/GarageItemAdPaidTrigger.h"
#include "screens/GarageItemCoinPaidTrigger.h"
#include "sdk/KorvaneUsageManager.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(GarageItem);

namespace {

// Returns the manager only when both the save data and the configuration exist, so callers can use
// either without a further test.
KorvaneGameCommercializationManager* Services() {
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  if (!root || !root->GameDataSerializationMgr || !root->GameConfigMgr) return nullptr;
  return root;
}

int ShownLevel() {
  IngameManager* ingame = IngameManager::Instance();
  return ingame ? ingame->CurrentVirtualLevelShow() : 1;
}

// Missing objects are skipped. If the wanted object itself is null, the others are still switched
// off.
void ShowOnly(engine::GameObject* shown, engine::GameObject* a, engine::GameObject* b, engine::GameObject* c) {
  for (engine::GameObject* o : {a, b, c})
    if (o) o->SetActive(o == shown);
}

}  // namespace

void GarageItem::Serialize(engine::Fields& f) {
  f("ID", ID);
  f("AdPaidTrigger", AdPaidTrigger);
  f("CoinPaidTrigger", CoinPaidTrigger);
  f("LockedVisual", LockedVisual);
  f("BuildVisual", BuildVisual);
  f("FinishedVisual", FinishedVisual);
}

void GarageItem::OnEnable() {
  // The flag is set only after a manager was found, so an item that failed to join tries again the
  // next time it is enabled.
  if (!registered_) Register();
}

void GarageItem::Register() {
  // The manager above the item in the scene, else the one the level flow knows: the item
  // finds it whatever order the scene wakes them in.
  GarageGameManager* manager = GetComponentInParent<GarageGameManager>();
  if (!manager)
    if (IngameManager* ingame = IngameManager::Instance()) manager = ingame->GarageGameMgr.get();
  if (!manager) {
    engine::Log::Warning("GarageItem " + std::to_string(ID) + ": no GarageGameManager to join");
    return;
  }
  registered_ = true;
  manager_ = manager;
  manager->AddGarageItem(*this);
  if (GarageItemAdPaidTrigger* pad = AdPaidTrigger.get()) pad->parentItem = this;
  if (GarageItemCoinPaidTrigger* pad = CoinPaidTrigger.get()) pad->parentItem = this;
}

void GarageItem::OnDestroy() { Unbind(); }

// The handle means something only while the flag is set, so repeated calls from Init, Uninit and
// OnDestroy remove the subscription once.
void GarageItem::Unbind() {
  if (isBindAdRewardStateAction) KorvaneAdManager::actionRewardedAdValidState.Remove(adStateHandle_);
  isBindAdRewardStateAction = false;
}

// Can run again on an item already in use, through UpdateGarageItem, so it first stops both
// payments and drops the old subscription; otherwise the item would be subscribed twice.
void GarageItem::Init() {
  crCoinPay.Stop();
  crAdPay.Stop();
  crCoinPay = {};
  crAdPay = {};
  adTimeProgress = 0;
  coinPaidProgress = 0;
  Unbind();

  KorvaneGameCommercializationManager* root = Services();
  const ConfigGarageItem* row = root ? root->GetConfigGarageItem(ID) : nullptr;
  if (!row) {
    // Nothing to build: the item stays locked.
    engine::Log::Error("GarageItem: the garage table has no row " + std::to_string(ID));
    garageItemData = {};
    garageItemData.state = GarageItemState::Locked;
    UpdateVisual();
    return;
  }
  GarageItemData& d = garageItemData;
  d.isItemGiant = row->ItemType == GarageItemType::Giant;
  d.isCoinPaid = row->UnlockCoin > 0;
  // A coin price above 0 decides the payment kind. UnlockCoin 0 with UnlockAd 1 gives an advert
  // item with a price of 1; UnlockCoin 500 gives a coin item with a price of 500.
  d.priceCount = d.isCoinPaid ? row->UnlockCoin : row->UnlockAd;
  d.modelPath = row->PrefabPath;
  d.modelScale = row->Scale;
  d.paidCount = 0;

  SerializationGarageItem saved;
  // An item without a saved record counts as locked even if it is not reported as such, since
  // there is no progress to restore.
  if (root->IsGarageItemLocked(ID) || !root->GetUnlockedGarageItem(ID, saved)) {
    d.state = GarageItemState::Locked;
  } else if (saved.IsBuildFinished) {
    d.state = GarageItemState::Finished;
  } else {
    d.state = GarageItemState::Build;
    d.paidCount = d.isCoinPaid ? saved.CoinPaid : saved.AdPaid;
  }

  if (d.state == GarageItemState::Build && !d.isCoinPaid) {
    isRewardedGet = false;
    // The current readiness is read here as the starting value for AdPay's test.
    isRewardedAdReady = manager_ ? manager_->IsRewardedAdValid() : false;
    // The subscription holds a Ref, so a notice that comes after the item is gone finds null and
    // does nothing.
    engine::Ref<GarageItem> self(this);
    adStateHandle_ = KorvaneAdManager::actionRewardedAdValidState.Add([self](bool ready) {
      if (GarageItem* item = self.get()) item->HandleRewardedAdState(ready);
    });
    isBindAdRewardStateAction = true;
  }
  UpdateVisual();

  // Paid in full against a price that has since come down: built now rather than never.
  if (d.state == GarageItemState::Build && d.isCoinPaid && d.paidCount >= d.priceCount) {
    // Finished has to be set first: OnBuildFinished saves the garage, and an item still in Build
    // would be stored as unfinished again.
    d.state = GarageItemState::Finished;
    OnBuildFinished();
    UpdateVisual();
  }
}

// The routines stop before the record is stored, so the paid count can no longer change. Clearing
// modelGO lets ShowModel build a new model when the garage opens again.
void GarageItem::Uninit() {
  Unbind();
  crCoinPay.Stop();
  crAdPay.Stop();
  crCoinPay = {};
  crAdPay = {};
  StoreBuildRecord();
  if (engine::GameObject* model = modelGO.get()) engine::Destroy(model);
  modelGO = {};
}

void GarageItem::StoreBuildRecord() const {
  // Locked items have nothing to store, and writing this record for a finished item would reset
  // its IsBuildFinished to false.
  if (garageItemData.state != GarageItemState::Build) return;
  KorvaneGameCommercializationManager* root = Services();
  if (!root) return;
  SerializationGarageItem record;
  record.ID = ID;
  record.IsBuildFinished = false;
  record.CoinPaid = garageItemData.isCoinPaid ? garageItemData.paidCount : 0;
  record.AdPaid = garageItemData.isCoinPaid ? 0 : garageItemData.paidCount;
  // This updates the saved list; writing it to file is left to the manager's SaveGarage or Uninit.
  root->BuildGarageItem(ID, record);
}

std::int32_t GarageItem::RemainCount() const {
  // The paid count can exceed a price that was lowered later, so the remainder stops at 0.
  return std::max(0, garageItemData.priceCount - garageItemData.paidCount);
}

float GarageItem::CoinRingAngle() const {
  const GarageItemData& d = garageItemData;
  if (d.priceCount <= 0) return 0.0f;
  // The ring shows what is still owed: 25 paid of 100 gives 0.75 of 360, or 270 degrees, and a
  // full payment gives 0.
  const float paid = static_cast<float>(d.paidCount) / static_cast<float>(d.priceCount);
  return std::clamp((1.0f - paid) * 360.0f, 0.0f, 360.0f);
}

float GarageItem::AdRingAngle() const { return std::clamp((1.0f - adTimeProgress) * 360.0f, 0.0f, 360.0f); }

void GarageItem::UpdateVisual() {
  GarageItemAdPaidTrigger* adPad = AdPaidTrigger.get();
  GarageItemCoinPaidTrigger* coinPad = CoinPaidTrigger.get();
  auto showPad = [](engine::Component* pad, bool on) {
    if (pad) pad->gameObject().SetActive(on);
  };
  // Both pads are off outside Build, and within Build just the pad of the item's payment kind is
  // on. The model is made before FinishedVisual is shown, because it is placed under that object.
  switch (garageItemData.state) {
    case GarageItemState::Locked:
      showPad(adPad, false);
      showPad(coinPad, false);
      ShowOnly(LockedVisual.get(), LockedVisual.get(), BuildVisual.get(), FinishedVisual.get());
      break;
    case GarageItemState::Build:
      if (garageItemData.isCoinPaid) {
        showPad(adPad, false);
        showPad(coinPad, true);
        if (coinPad) coinPad->UpdateVisual();
      } else {
        showPad(coinPad, false);
        showPad(adPad, true);
        if (adPad) adPad->UpdateVisual(adTimeProgress);
      }
      ShowOnly(BuildVisual.get(), LockedVisual.get(), BuildVisual.get(), FinishedVisual.get());
      break;
    case GarageItemState::Finished:
      showPad(adPad, false);
      showPad(coinPad, false);
      ShowModel();
      ShowOnly(FinishedVisual.get(), LockedVisual.get(), BuildVisual.get(), FinishedVisual.get());
      break;
  }
}

void GarageItem::ShowModel() {
  // UpdateVisual can reach this many times, and this test keeps it to one model until Uninit
  // clears the reference.
  if (modelGO) return;
  engine::GameObject* parent = FinishedVisual.get();
  if (!parent) return;
  const engine::Template model = engine::Resources::LoadTemplate(garageItemData.modelPath);
  if (!model) {
    engine::Log::Error("GarageItem " + std::to_string(ID) + ": no model at '" + garageItemData.modelPath + "'");
    return;
  }
  engine::GameObject* made = engine::Instantiate(model, &parent->transform());
  if (!made) return;
  engine::Transform& t = made->transform();
  t.set_localPosition({0.0f, 0.0f, 1.25f});
  t.set_localEulerAngles({0.0f, -90.0f, -90.0f});
  // Multiplies the template's own scale: a template at 0.5 with a modelScale of 2 ends at 1. It
  // runs once per model, so the factor does not build up.
  t.set_localScale(t.localScale() * garageItemData.modelScale);
  modelGO = made;
}

void GarageItem::EnterCoinPay(std::int32_t coinPaid) {
  if (coinPaid <= 0) return;
  // A second entry (a second collider of the walker) replaces the running payment rather than
  // paying twice from the same progress.
  crCoinPay.Stop();
  coinPaidProgress = 0;
  crCoinPay = StartRoutine(CoinPay(coinPaid));
}

// Spreads the total over about one second, in whole coins per frame. With a total of 10 and frames
// of 0.25 s, ceil(2.5) gives steps of 3, 3, 3 and then the last 1. Rounding up makes even a short
// frame pay at least one coin, where rounding down could stall a small total.
engine::Routine GarageItem::CoinPay(std::int32_t total) {
  for (;;) {
    if (coinPaidProgress >= total) {
      crCoinPay = {};
      UpdateVisual();
      co_return;
    }
    KorvaneGameCommercializationManager* root = Services();
    if (!root) co_return;
    GameDataSerializationManager& save = *root->GameDataSerializationMgr;
    const double wanted = std::ceil(static_cast<double>(engine::Time::deltaTime()) * total);
    // The limit is applied while the value is still a double, because converting one beyond the
    // 32-bit range to an integer is undefined.
    std::int32_t step = std::min<std::int32_t>(total - coinPaidProgress, static_cast<std::int32_t>(std::min(wanted, 2147483647.0)));
    // Never more than is held (the coins may have changed since the stay began).
    step = std::min(step, std::max(0, save.NumEarnedCoins()));
    // Reached, for example, when the coins have run out. The payment ends, and what was paid so
    // far stays in paidCount.
    if (step <= 0) {
      crCoinPay = {};
      UpdateVisual();
      co_return;
    }
    // The coins go down and the paid count goes up by the same step with no wait between, so a
    // pause between frames cannot save one without the other.
    save.SetNumEarnedCoins(save.NumEarnedCoins() - step);
    garageItemData.paidCount += step;
    UpdateVisual();
    if (garageItemData.paidCount >= garageItemData.priceCount && garageItemData.state == GarageItemState::Build) {
      // Set before OnBuildFinished, whose save skips items that are no longer in Build.
      garageItemData.state = GarageItemState::Finished;
      OnBuildFinished();
      TLog::Add("path_main", "parking_unlock_suc", "type", 0, "level", ShownLevel());
      crCoinPay = {};
      UpdateVisual();
      co_return;
    }
    coinPaidProgress += step;
    co_await engine::NextFrame{};
  }
}

// Leaving keeps the partial payment: the count goes into the saved list, and a later entry goes on
// from paidCount.
void GarageItem::ExitCoinPay() {
  crCoinPay.Stop();
  crCoinPay = {};
  StoreBuildRecord();
  UpdateVisual();
}

void GarageItem::EnterAdPay() {
  crAdPay.Stop();
  // The wait starts from zero on each entry, so short stays do not add up to an advert.
  adTimeProgress = 0;
  crAdPay = StartRoutine(AdPay(kAdPrepareSeconds));
}

engine::Routine GarageItem::AdPay(float prepareTime) {
  while (adTimeProgress < prepareTime) {
    adTimeProgress += engine::Time::deltaTime();
    UpdateVisual();
    co_await engine::NextFrame{};
  }
  // Readiness is tested after the wait, so an advert that became available during it still counts.
  if (!isRewardedAdReady) {
    if (GarageGameManager* manager = manager_.get()) manager->ShowNoAdvertToast();
    crAdPay = {};
    UpdateVisual();
    co_return;
  }
  GarageGameManager* manager = manager_.get();
  if (!manager) co_return;
  // A new flag for each request. The reply callback uses its own copy to ignore repeats, and
  // adReplied_ lets OnAdReward see whether the latest request has been answered.
  auto replied = std::make_shared<bool>(false);
  adReplied_ = replied;
  engine::Ref<GarageItem> self(this);
  // The reply may come inside this call: it forgets this routine, which then just ends.
  manager->RequestRewardedAd(
      garageItemData.isItemGiant, ShownLevel(),
      [self] {
        if (GarageItem* item = self.get()) item->OnAdReward();
      },
      [self, replied] {
        if (*replied) return;
        *replied = true;
        if (GarageItem* item = self.get()) item->OnAdReply();
      });
}

// A second reward, or one for an item no longer in Build, changes nothing. When the reward comes
// before the reply, the redraw is left to OnAdReply.
void GarageItem::OnAdReward() {
  if (isRewardedGet) return;
  isRewardedGet = true;
  if (garageItemData.state != GarageItemState::Build) return;
  garageItemData.state = GarageItemState::Finished;
  OnBuildFinished();
  TLog::Add("path_main", "parking_unlock_suc", "type", 1, "level", ShownLevel());
  // A reward after its reply would otherwise leave the old look until the next redraw.
  if (adReplied_ && *adReplied_) {
    adTimeProgress = 0;
    UpdateVisual();
  }
}

void GarageItem::OnAdReply() {
  crAdPay.Stop();
  crAdPay = {};
  // Without a reward the progress is kept, and it is reset by ExitAdPay or by the next EnterAdPay.
  if (garageItemData.state == GarageItemState::Finished) adTimeProgress = 0;
  UpdateVisual();
}

// Stops the wait, but not an advert already requested: its callbacks refer to the item and not to
// the routine, so a reward can still finish the build after the player has left.
void GarageItem::ExitAdPay() {
  crAdPay.Stop();
  crAdPay = {};
  adTimeProgress = 0;
  UpdateVisual();
}

void GarageItem::FinishCoinPay() {
  crCoinPay = {};
  UpdateVisual();
}

void GarageItem::FinishAdPay() {
  crAdPay = {};
  if (garageItemData.state == GarageItemState::Finished) adTimeProgress = 0;
  UpdateVisual();
}

// Expects the state to be Finished already. The effect needs the visual, the manager and a
// particle, but the records and the save go ahead without them.
void GarageItem::OnBuildFinished() {
  GarageGameManager* manager = manager_.get();
  if (engine::GameObject* finished = FinishedVisual.get(); finished && manager && manager->BuildFinishedParticle) {
    const engine::Template effect = engine::Resources::LoadTemplate(manager->BuildFinishedParticle.path);
    if (effect)
      if (engine::GameObject* made = engine::Instantiate(effect, &finished->transform()))
        made->transform().set_localPosition({0.0f, -1.28f, 0.0f});
  }
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::shop_click_record);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::unlock_id, ID);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::unlock_type, garageItemData.isCoinPaid ? 0 : 1);
  KorvaneUsageManager::RecordDictionary(EventPath::shop_click_record, dict);

  KorvaneGameCommercializationManager* root = Services();
  if (!root) return;
  root->FinishBuildGarageItem(ID);
  // A finished coin item opens the next one, which keeps a single coin build in progress. An
  // advert item opens nothing, since the garage unlocks advert rows when it starts.
  if (garageItemData.isCoinPaid)
    if (const ConfigGarageItem* next = root->GetFirstLockedCoinGarageItem()) {
      const std::int32_t nextID = next->ID;
      root->UnlockGarageItem(nextID);
      // The next item was set up as locked, so it has to run Init again to show its pad and accept
      // coins during this stay.
      if (manager) manager->UpdateGarageItem(nextID);
    }
  // SaveGarage also stores the partial payments of the other items; without a manager just the
  // list as it stands is written.
  if (manager)
    manager->SaveGarage();
  else
    root->SaveGarageDataToFile();
}

}  // namespace Korvane
