/*
 * Runs a garage stay: Init unlocks what may be built, activates the scene objects and sets up the
 * items, and Uninit stores their progress and closes the garage. Items register themselves through
 * AddGarageItem, so activation has to come before their setup. While the garage is open, a pause
 * or quit also saves. Items come back here to refresh a newly unlocked neighbour, to save, and to
 * request adverts.
 */
#include "screens/GarageGameManager.h"

#include <algorithm>

#include "ads/KorvaneAdManager.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "play/IngameManager.h"
#include "screens/GarageItem.h"
#include "screens/IngameViewManager.h"

namespace Korvane {

ENGINE_COMPONENT(GarageGameManager);

void GarageGameManager::Serialize(engine::Fields& f) {
  f("Root", Root);
  f("BuildFinishedParticle", BuildFinishedParticle);
}

void GarageGameManager::Awake() {
  if (engine::GameObject* root = Root.get()) root->SetActive(false);
  if (IngameManager* ingame = IngameManager::Instance())
    ingame->GarageGameMgr = this;
  else
    engine::Log::Warning("GarageGameManager: no IngameManager to register with");
}

void GarageGameManager::AddGarageItem(GarageItem& item) {
  // An item already in the list is not added again, or one stay would set it up and store it
  // twice.
  for (const engine::Ref<GarageItem>& known : GarageItems)
    if (known.get() == &item) return;
  GarageItems.emplace_back(&item);
}

void GarageGameManager::Init() {
  KorvaneGameCommercializationManager* services = KorvaneGameCommercializationManager::Instance();
  if (services && services->GameDataSerializationMgr && services->GameConfigMgr) {
    // Advert rows are unlocked together, but coin rows are opened one at a time. If coin item 1 is
    // finished and item 2 is unlocked but unfinished, nothing new opens; once item 2 is finished
    // too, the first locked coin row is unlocked.
    bool unfinishedCoinItem = false;
    // A copy: unlocking changes the saved list, not the table, but stay safe either way.
    const std::vector<ConfigGarageItem> rows = services->GetConfigGarageItems();
    for (const ConfigGarageItem& row : rows) {
      if (row.UnlockAd >= 1) {
        services->UnlockGarageItem(row.ID);
      } else if (!unfinishedCoinItem) {
        SerializationGarageItem saved;
        unfinishedCoinItem = services->GetUnlockedGarageItem(row.ID, saved) && !saved.IsBuildFinished;
      }
    }
    if (!unfinishedCoinItem)
      if (const ConfigGarageItem* next = services->GetFirstLockedCoinGarageItem())
        services->UnlockGarageItem(next->ID);
  } else {
    engine::Log::Error("GarageGameManager: no game services; the garage opens empty");
  }

  open_ = true;
  gameObject().SetActive(true);
  if (engine::GameObject* root = Root.get()) root->SetActive(true);
  // Items activated above have registered themselves; set each one up in list order.
  const std::vector<engine::Ref<GarageItem>> items = GarageItems;
  for (const engine::Ref<GarageItem>& item : items)
    if (GarageItem* i = item.get()) i->Init();
}

// Runs the full Init of the first item with this ID, which rereads its saved state. An ID with no
// registered item does nothing.
void GarageGameManager::UpdateGarageItem(std::int32_t ID) {
  for (const engine::Ref<GarageItem>& item : GarageItems)
    if (GarageItem* i = item.get(); i && i->ID == ID) {
      i->Init();
      return;
    }
}

void GarageGameManager::SaveGarage() {
  KorvaneGameCommercializationManager* services = KorvaneGameCommercializationManager::Instance();
  if (!services || !services->GameDataSerializationMgr) return;
  // The coins a stay took are in the lifetime record; what they paid goes in the same write.
  for (const engine::Ref<GarageItem>& item : GarageItems)
    if (GarageItem* i = item.get()) i->StoreBuildRecord();
  services->SaveGarageDataToFile();
}

// The items go first: their Uninit stops running payments and puts the paid counts in the saved
// list, which is then written to file. The reverse order would leave the last payments out of the
// file.
void GarageGameManager::Uninit() {
  for (const engine::Ref<GarageItem>& item : GarageItems)
    if (GarageItem* i = item.get()) i->Uninit();
  if (KorvaneGameCommercializationManager* services = KorvaneGameCommercializationManager::Instance();
      services && services->GameDataSerializationMgr)
    services->SaveGarageDataToFile();
  open_ = false;
  gameObject().SetActive(false);
}

void GarageGameManager::OnApplicationPause(bool paused) {
  if (paused && open_) SaveGarage();
}

void GarageGameManager::OnApplicationQuit() {
  if (open_) SaveGarage();
}

bool GarageGameManager::IsRewardedAdValid() const { return KorvaneAdManager::IsRequestRewardedAdValid(); }

void GarageGameManager::ShowNoAdvertToast() {
  ViewManager* views = ViewManager::Instance();
  if (IngameViewManager* screens = views ? views->IngameViewManager() : nullptr) screens->PopupToast();
}

void GarageGameManager::RequestRewardedAd(bool isItemGiant, int level, std::function<void()> onReward,
                                          std::function<void()> onReply) {
  // A function set here replaces the advert facade completely, including the choice of tag.
  if (requestRewardedAd) {
    requestRewardedAd(isItemGiant, level, std::move(onReward), std::move(onReply));
    return;
  }
  using Tag = KorvaneAdManager::RewardedAdTag;
  const Tag tag = isItemGiant ? Tag::giant_unlock_shop_giant_R : Tag::giant_unlock_shop_car_R;
  KorvaneAdManager::RequestRewardedAd(
      tag, level,
      [onReward](Tag) {
        if (onReward) onReward();
      },
      [onReply](Tag, KorvaneAdManager::RewardedAd_Result) {
        if (onReply) onReply();
      });
}

}  // namespace Korvane
