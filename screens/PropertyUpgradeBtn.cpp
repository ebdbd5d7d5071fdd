/*
 * Drives an upgrade button from display to purchase. Init subscribes to clicks, coin changes and
 * advert readiness, and caches the last two, from which UpdateButtonState draws. A click takes the
 * coin path or the advert path; both end in DoUpgrade, which raises the saved level, writes it,
 * redraws and sends a usage record. The subclasses supply only their constants, through Describe,
 * and the saved field to raise, through LevelField.
 */
#include "screens/PropertyUpgradeBtn.h"

#include <memory>
#include <string>

#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/ScreenContext.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(StrengthUpgradeBtn);
ENGINE_COMPONENT(SpeedUpgradeBtn);
ENGINE_COMPONENT(BalanceUpgradeBtn);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void PropertyUpgradeBtn::Serialize(engine::Fields& f) {
  HomeButton::Serialize(f);
  f("btnUpgrade", btnUpgrade);
  f("txtPropertyLevelCount", txtPropertyLevelCount);
  f("goAd", goAd);
  f("goMoney", goMoney);
  f("goLoading", goLoading);
  f("goUpgradeArrow", goUpgradeArrow);
  f("txtMoneyCount", txtMoneyCount);
  f("goUpgradeEffect", goUpgradeEffect);
}

// Reads the saved field each time, so there is no cached level to keep in step. Without save data
// the level counts as 1.
std::int32_t PropertyUpgradeBtn::Level() const {
  GameDataSerializationManager* save = ScreenContext::Save();
  return save ? LevelField(save->LifetimeDataCollector) : 1;
}

bool PropertyUpgradeBtn::IsMaxLevel() const { return Level() >= Describe().cap; }

// The price is looked up by the level being bought: at level 3 it is the cost for level 4.
std::int32_t PropertyUpgradeBtn::GetLevelUpNeedMoney() const { return GameConfigManager::GetPropertyLevelUpCost(Level() + 1); }

// Uses the cached count that the display works from, whereas BtnClickUpgrade asks for the saved
// one.
bool PropertyUpgradeBtn::IsMoneyEnough() const { return currentCoinCount >= GetLevelUpNeedMoney(); }

void PropertyUpgradeBtn::ShowButton(bool show) {
  ShowRoot(show);
  if (engine::Button* b = btnUpgrade.get()) b->gameObject().SetActive(show);
}

void PropertyUpgradeBtn::OnShow() {
  ShowButton(true);
  // An effect routine stopped by Uninit never reaches its own hide, so the effect may still be on
  // from the last time.
  SetActive(goUpgradeEffect, false);
  // Must come before the redraw, which depends on the coin count and advert state that Init loads.
  Init();
  UpdateButtonState();
}

void PropertyUpgradeBtn::OnHide() {
  Uninit();
  ShowButton(false);
}

void PropertyUpgradeBtn::Init() {
  // Dropping old subscriptions first keeps repeated Init calls from handling one click or coin
  // change twice.
  Uninit();
  if (engine::Button* b = btnUpgrade.get()) click_ = b->onClick.AddListener([this] { BtnClickUpgrade(); });
  coinHandle_ = GameDataSerializationManager::actionEarnedCoinsCountChange.Add(
      [this](int start, int delta) { HandleMoneyCountState(start, delta); });
  readyHandle_ = KorvaneAdManager::actionRewardedAdValidState.Add([this](bool ready) { HandleRewardedAdState(ready); });
  isRewardedAdReady = ScreenContext::Run().IsRequestRewardedAdValid();
  crUpdateEffectAnim = {};
  currentCoinCount = ScreenContext::Coins();
  bound_ = true;
}

void PropertyUpgradeBtn::Uninit() {
  // Makes repeated calls harmless: Init, OnHide and OnDestroy all come through here, whether or
  // not anything is subscribed.
  if (!bound_) return;
  bound_ = false;
  StopRoutine(crUpdateEffectAnim);
  if (engine::Button* b = btnUpgrade.get()) b->onClick.RemoveListener(click_);
  GameDataSerializationManager::actionEarnedCoinsCountChange.Remove(coinHandle_);
  KorvaneAdManager::actionRewardedAdValidState.Remove(readyHandle_);
}

// Turns all four markers off, then on again as needed, so no earlier state lingers. With a price
// of 100, 100 coins show the price, while 99 show the advert marker if one is ready and the
// loading marker if not. At the cap only the "Max" label remains.
void PropertyUpgradeBtn::UpdateButtonState() {
  ++redraws_;
  const bool max = IsMaxLevel();
  if (engine::Text* label = txtPropertyLevelCount.get())
    label->set_text(max ? std::string("Max") : "Lv" + std::to_string(Level()));
  SetActive(goAd, false);
  SetActive(goMoney, false);
  SetActive(goLoading, false);
  SetActive(goUpgradeArrow, false);
  if (max) return;
  const std::int32_t price = GetLevelUpNeedMoney();
  SetActive(goUpgradeArrow, true);
  if (currentCoinCount < price) {
    SetActive(isRewardedAdReady ? goAd : goLoading, true);
    return;
  }
  SetActive(goMoney, true);
  if (engine::Text* text = txtMoneyCount.get()) text->set_text(std::to_string(price));
}

void PropertyUpgradeBtn::HandleMoneyCountState(int startCount, int deltaCount) {
  // Start 100 and delta -30 give 70. Adding as unsigned makes an overflowing sum wrap around
  // instead of being undefined behaviour.
  currentCoinCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(startCount) + static_cast<std::uint32_t>(deltaCount));
  UpdateButtonState();
}

void PropertyUpgradeBtn::HandleRewardedAdState(bool inIsReady) {
  if (inIsReady == isRewardedAdReady) return;
  isRewardedAdReady = inIsReady;
  UpdateButtonState();
}

void PropertyUpgradeBtn::Record(const char* event, int type) const {
  TLog::Add("path_main", event, "type", type, "attr", Describe().attr, "level", ScreenContext::ShownLevel());
}

// The record's type is 0 for coins and 1 for an advert. A press at the cap, or one short of coins
// with no advert ready, leaves no click record.
void PropertyUpgradeBtn::BtnClickUpgrade() {
  if (IsMaxLevel()) return;
  // Tested against the saved count, which the payment takes from.
  if (ScreenContext::Coins() < GetLevelUpNeedMoney()) {
    if (!isRewardedAdReady) {
      ScreenContext::Run().PopupToast();
      return;
    }
    Record("home_page_upgrade_click", 1);
    BtnClickUpgrade_Ad();
    return;
  }
  Record("home_page_upgrade_click", 0);
  BtnClickUpgrade_Money();
}

void PropertyUpgradeBtn::BtnClickUpgrade_Money() {
  GameDataSerializationManager* save = ScreenContext::Save();
  if (!save) return;
  engine::Button* button = btnUpgrade.get();
  if (button) button->set_interactable(false);
  // The coins and the level land in one write, so neither can be saved without the other.
  save->SetNumEarnedCoins(save->NumEarnedCoins() - GetLevelUpNeedMoney());
  // Has to follow the payment, because the price depends on the level. Going from 3 to 4 costs the
  // price of 4; with the level raised first, the price of 5 would be taken.
  DoUpgrade(0);
  PlayUpgradeEffectAnim();
  if (button) button->set_interactable(true);
  Record("home_page_upgrade_suc", 0);
}

void PropertyUpgradeBtn::BtnClickUpgrade_Ad() {
  if (engine::Button* button = btnUpgrade.get()) button->set_interactable(false);
  struct Press {
    bool isRewarded = false;
    bool isCallback = false;
  };
  // Shared by both callbacks, so each press has its own flags and each callback takes effect at
  // most once for it.
  auto press = std::make_shared<Press>();
  engine::Ref<PropertyUpgradeBtn> self(this);
  // The level goes up on the reward, not on the reply. A reward that comes after the reply still
  // counts, but without the effect.
  auto onReward = [self, press](KorvaneAdManager::RewardedAdTag) {
    PropertyUpgradeBtn* btn = self.get();
    if (!btn || press->isRewarded) return;
    press->isRewarded = true;
    btn->DoUpgrade(1);
    btn->Record("home_page_upgrade_suc", 1);
  };
  // Gives the button back whatever the result, and plays the effect only if the reward has already
  // come. Once the button object is gone, neither callback does anything.
  auto onReply = [self, press](KorvaneAdManager::RewardedAdTag, KorvaneAdManager::RewardedAd_Result) {
    PropertyUpgradeBtn* btn = self.get();
    if (!btn || press->isCallback) return;
    press->isCallback = true;
    if (press->isRewarded) btn->PlayUpgradeEffectAnim();
    if (engine::Button* button = btn->btnUpgrade.get()) button->set_interactable(true);
  };
  ScreenContext::Run().RequestRewardedAd(Describe().tag, ScreenContext::ShownLevel(), onReward, onReply);
}

void PropertyUpgradeBtn::DoUpgrade(int costType) {
  GameDataSerializationManager* save = ScreenContext::Save();
  if (!save) return;
  // A reference into the save record, so the increment changes the data that SavePropertyData then
  // writes, and the usage record below reports the new level.
  std::int32_t& level = LevelField(save->LifetimeDataCollector);
  ++level;
  save->SavePropertyData();
  UpdateButtonState();
  const Member member = Describe();
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::property_up);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, save->NumEarnedCoins());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, ScreenContext::ShownLevel());
  if (member.levelBeforeType) {
    KorvaneUsageManager::AddEventKeyValue(dict, EventKey::property_level, level);
    KorvaneUsageManager::AddEventKeyValue(dict, EventKey::property_type, member.type);
  } else {
    KorvaneUsageManager::AddEventKeyValue(dict, EventKey::property_type, member.type);
    KorvaneUsageManager::AddEventKeyValue(dict, EventKey::property_level, level);
  }
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::unlock_type, costType);
  KorvaneUsageManager::RecordDictionary(EventPath::property_up, dict);
}

void PropertyUpgradeBtn::PlayUpgradeEffectAnim() {
  // A further upgrade during the effect lets the running one finish instead of starting a second,
  // whose hide would come later.
  if (crUpdateEffectAnim.IsRunning()) return;
  crUpdateEffectAnim = StartRoutine(CRUpgradeEffectAnim());
}

// Shows the effect for half a second, then empties the handle so that the next upgrade can start
// it again.
engine::Routine PropertyUpgradeBtn::CRUpgradeEffectAnim() {
  SetActive(goUpgradeEffect, true);
  co_await engine::WaitForSecondsRealtime{0.5f};
  SetActive(goUpgradeEffect, false);
  crUpdateEffectAnim = {};
}

// The values follow the field order of Member. The final true puts the level ahead of the type in
// the usage record; the other two buttons use the opposite order.
PropertyUpgradeBtn::Member StrengthUpgradeBtn::Describe() const {
  return {"strength", PropertyUpType::strength, KorvaneAdManager::RewardedAdTag::giant_upgrade_strength_R,
          GameConfigManager::PropertyStrengthLevelMax, true};
}
// Returned by reference because DoUpgrade increments the saved field through it; a copy would lose
// the upgrade.
std::int32_t& StrengthUpgradeBtn::LevelField(LifetimeData& life) const { return life.SavedPropertyStrengthLevel; }

PropertyUpgradeBtn::Member SpeedUpgradeBtn::Describe() const {
  return {"speed", PropertyUpType::speed, KorvaneAdManager::RewardedAdTag::giant_upgrade_speed_R,
          GameConfigManager::PropertySpeedLevelMax, false};
}
std::int32_t& SpeedUpgradeBtn::LevelField(LifetimeData& life) const { return life.SavedPropertySpeedLevel; }

PropertyUpgradeBtn::Member BalanceUpgradeBtn::Describe() const {
  return {"balance", PropertyUpType::balance, KorvaneAdManager::RewardedAdTag::giant_upgrade_balance_R,
          GameConfigManager::PropertyBalanceLevelMax, false};
}
std::int32_t& BalanceUpgradeBtn::LevelField(LifetimeData& life) const { return life.SavedPropertyBalanceLevel; }

}  // namespace Korvane
