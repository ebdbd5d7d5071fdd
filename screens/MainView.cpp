/*
 * Runs the home screen from entry to exit. DoEnter turns the object on, connects callbacks through
 * Init, then fills in coins, buttons, hints and the level row from the save data and the current
 * level, and ends with a usage record. After that control arrives by callback: the start area and
 * the garage button hand over to IngameManager, and a coin change replays as a counting label.
 * DoExit shuts the buttons down before the view's own Uninit. Level indexes count from 0 here and
 * go into the records as index + 1.
 */
#include "screens/MainView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/IngameManager.h"
#include "play/PointerListener.h"
#include "screens/GameUtil.h"
#include "screens/HomeButton.h"
#include "screens/LevelProgressionBar.h"
#include "screens/ScreenServices.h"
#include "screens/SettingsPopupSubView.h"
#include "screens/ViewReferences.h"
#include "sdk/KorvaneUsageManager.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(MainView);

namespace {
// Zero-based. Without an IngameManager the answer is 0, which the view treats as the first level:
// no upgrade buttons, and level 1 in the records.
int LevelIndex() {
  IngameManager* ingame = IngameManager::Instance();
  return ingame ? ingame->CurrentLevel : 0;
}
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void MainView::Serialize(engine::Fields& f) {
  f("textTopCoinNum", textTopCoinNum);
  f("pointerEnterGame", pointerEnterGame);
  f("btnStrengthUpgrade", btnStrengthUpgrade);
  f("btnSpeedUpgrade", btnSpeedUpgrade);
  f("btnBalanceUpgrade", btnBalanceUpgrade);
  f("goGameProgress", goGameProgress);
  f("goTap2Play", goTap2Play);
  f("textTap2Play", textTap2Play);
  f("levelProgressionBar", levelProgressionBar);
  f("btnTank", btnTank);
  f("btnPlane", btnPlane);
  f("btnSettings", btnSettings);
  f("subviewSettings", subviewSettings);
  f("btnEnterGarage", btnEnterGarage);
  f("goGarageHint", goGarageHint);
  f("coinAnimDuration", coinAnimDuration);
}

// Covers the same references as Serialize, so a new one belongs in both lists. The methods below
// still test each reference before using it.
void MainView::Awake() {
  ViewReferences check("MainView");
  check.Require("textTopCoinNum", static_cast<bool>(textTopCoinNum));
  check.Require("pointerEnterGame", static_cast<bool>(pointerEnterGame));
  check.Require("btnStrengthUpgrade", static_cast<bool>(btnStrengthUpgrade));
  check.Require("btnSpeedUpgrade", static_cast<bool>(btnSpeedUpgrade));
  check.Require("btnBalanceUpgrade", static_cast<bool>(btnBalanceUpgrade));
  check.Require("goGameProgress", static_cast<bool>(goGameProgress));
  check.Require("goTap2Play", static_cast<bool>(goTap2Play));
  check.Require("textTap2Play", static_cast<bool>(textTap2Play));
  check.Require("levelProgressionBar", static_cast<bool>(levelProgressionBar));
  check.Require("btnTank", static_cast<bool>(btnTank));
  check.Require("btnPlane", static_cast<bool>(btnPlane));
  check.Require("btnSettings", static_cast<bool>(btnSettings));
  check.Require("subviewSettings", static_cast<bool>(subviewSettings));
  check.Require("btnEnterGarage", static_cast<bool>(btnEnterGarage));
  check.Require("goGarageHint", static_cast<bool>(goGarageHint));
}

// The callbacks added in Init capture this, so they must be detached before the view goes away.
void MainView::OnDestroy() { Uninit(); }

void MainView::SetCoinText(long long coins) {
  if (engine::Text* label = textTopCoinNum.get()) label->set_text(std::to_string(coins));
}

void MainView::DoEnter() {
  gameObject().SetActive(true);
  Init();
  if (pointerEnterGame) SetActive(&pointerEnterGame->gameObject(), true);

  KorvaneGameCommercializationManager* root = screens::Root();
  GameDataSerializationManager* save = screens::Save();
  const int level = LevelIndex();

  const bool garage = root && root->IsGarageNeedShow();
  if (btnEnterGarage) SetActive(&btnEnterGarage->gameObject(), garage);
  // The root pointer is reached only when garage is true, and garage can be true only with a root.
  SetActive(goGarageHint.get(), garage && root->IsFirstUseGarage());

  const int coins = save ? save->NumEarnedCoins() : 0;
  SetCoinText(coins);

  // At level index 0 the three upgrade buttons are shut down and hidden. From index 1 on they get
  // OnShow, which in PropertyUpgradeBtn includes Init and a redraw.
  for (HomeButton* button : {btnStrengthUpgrade.get(), btnSpeedUpgrade.get(), btnBalanceUpgrade.get()}) {
    if (!button) continue;
    if (level <= 0) {
      button->Uninit();
      button->ShowRoot(false);
    } else {
      button->OnShow();
    }
  }

  SetActive(goGameProgress.get(), true);
  SetActive(goTap2Play.get(), true);
  if (engine::Text* hint = textTap2Play.get()) hint->set_text(screens::AutoMove() ? kTapToPlayText : kHoldToMoveText);

  auto helper = [](HomeButton* button, bool show) {
    if (!button) return;
    if (show) {
      button->ShowRoot(true);
      button->Init();
      button->UpdateButtonState();
    } else {
      button->Uninit();
      button->ShowRoot(false);
    }
  };
  helper(btnTank.get(), root && root->IsRewardTankNeedShow());
  helper(btnPlane.get(), root && root->IsRewardPlaneNeedShow());

  if (LevelProgressionBar* row = levelProgressionBar.get()) row->UpdateProgress();
  if (btnSettings) SetActive(&btnSettings->gameObject(), true);

  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::home_page_show);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, coins);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, level + 1);
  KorvaneUsageManager::RecordDictionary("path_main", EventPath::home_page_show, dict);
}

// The buttons are shut down one by one because they can hold listeners of their own, as
// PropertyUpgradeBtn does, which this view's Uninit does not touch.
void MainView::DoExit() {
  for (HomeButton* button : {btnTank.get(), btnPlane.get(), btnStrengthUpgrade.get(), btnSpeedUpgrade.get(),
                             btnBalanceUpgrade.get()}) {
    if (!button) continue;
    button->Uninit();
    button->ShowRoot(false);
  }
  Uninit();
  gameObject().SetActive(false);
}

void MainView::Init() {
  tweenCoinAnim = {};
  if (!coinHandle_)
    coinHandle_ = GameDataSerializationManager::actionEarnedCoinsCountChange.Add(
        [this](int start, int delta) { HandleMoneyCountState(start, delta); });
  // A filled handle means the listener is already attached. Without this test a second Init would
  // attach it twice, and one press would start the level twice.
  if (PointerListener* area = pointerEnterGame.get())
    if (!enterGameHandle_) enterGameHandle_ = area->onPointerDown.AddListener([this] { BtnClickEnterGame(); });
  if (engine::Button* button = btnSettings.get())
    if (!settingsHandle_) settingsHandle_ = button->onClick.AddListener([this] { BtnClickPopupSubView(); });
  if (engine::Button* button = btnEnterGarage.get())
    if (!garageHandle_) garageHandle_ = button->onClick.AddListener([this] { BtnClickEnterGarage(); });
}

void MainView::Uninit() {
  tweenCoinAnim.Kill();
  tweenCoinAnim = {};
  if (coinHandle_) GameDataSerializationManager::actionEarnedCoinsCountChange.Remove(coinHandle_);
  if (PointerListener* area = pointerEnterGame.get()) area->onPointerDown.RemoveListener(enterGameHandle_);
  if (engine::Button* button = btnSettings.get()) button->onClick.RemoveListener(settingsHandle_);
  if (engine::Button* button = btnEnterGarage.get()) button->onClick.RemoveListener(garageHandle_);
  enterGameHandle_ = {};
  settingsHandle_ = {};
  garageHandle_ = {};
}

// A failed network check returns before the start area is hidden or anything is recorded, so the
// player can simply press again.
void MainView::BtnClickEnterGame() {
  if (!GameUtil::IsNetworkValid()) {
    GameUtil::ShowNetworkToast();
    return;
  }
  const int level = LevelIndex();
  TLog::Add("path_level", "level_start_btn_click", "level", level + 1);
  // Switched off before the game starts, so the area takes no second press; DoEnter switches it on
  // again.
  if (pointerEnterGame) SetActive(&pointerEnterGame->gameObject(), false);
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::home_page_click);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, level + 1);
  KorvaneUsageManager::RecordDictionary(EventPath::home_page_click, dict);
  if (IngameManager* ingame = IngameManager::Instance()) ingame->PlayingGame();
}

void MainView::BtnClickEnterGarage() {
  if (btnEnterGarage) SetActive(&btnEnterGarage->gameObject(), false);
  if (KorvaneGameCommercializationManager* root = screens::Root()) root->OnUseGarage();
  KorvaneUsageManager::RecordDictionary(EventPath::shop_click,
                                        KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::shop_click));
  if (IngameManager* ingame = IngameManager::Instance()) ingame->PlayingGarage();
}

void MainView::BtnClickPopupSubView() {
  if (SettingsPopupSubView* settings = subviewSettings.get()) settings->OnShow();
}

// Replays the change as a count: start 100 and delta 50 show 100 at once, then run up to 150 over
// coinAnimDuration. A change arriving mid-count kills the old tween first, otherwise two tweens
// would write to the same label. The target comes from the arguments because the save does not
// hold the new count yet.
void MainView::HandleMoneyCountState(int startCount, int deltaCount) {
  tweenCoinAnim.Kill();
  tweenCoinAnim = {};
  SetCoinText(startCount);
  // Summed wide: a huge delta must not overflow the target.
  const long long target = static_cast<long long>(startCount) + deltaCount;
  // With start 2147483647 and delta 1 the sum is 2147483648, which is cut back to 2147483647 to
  // fit the tween's int end value.
  const int end = static_cast<int>(std::clamp<long long>(target, INT32_MIN, INT32_MAX));
  // The tween callback holds the label reference instead of this, and skips the write once the
  // label is gone.
  engine::Ref<engine::Text> label = textTopCoinNum;
  tweenCoinAnim = engine::tween::Int(startCount, end, coinAnimDuration, [label](int value) {
    if (engine::Text* text = label.get()) text->set_text(std::to_string(value));
  });
}

}  // namespace Korvane
