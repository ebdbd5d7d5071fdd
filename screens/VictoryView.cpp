/*
 * Runs the screen of a won level, from its timed entry to the payout and the move back to
 * preparing a game. DoEnter wires the buttons and fixes the level's coins and stars through Init,
 * then starts CREnterView, which reveals the buttons in steps while Update refreshes the amounts.
 * A press on either button stops that entry, pays the base coins through Pay and leaves through
 * MoveOn, unless a rewarded request is refused. Advert replies can come after the screen is gone,
 * so their callbacks hold copies of the amounts and a reference they test for null.
 */
#include "screens/VictoryView.h"

#include <string>

#include "ads/KorvaneAdManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/GaugeArrow.h"
#include "screens/ScreenContext.h"
#include "screens/SettlementRecords.h"
#include "screens/VictoryViewSkinUnlockGroup.h"
#include "sdk/GameServer.h"
#include "sdk/KorvaneSDKManager.h"
#include "sdk/KorvaneUsageManager.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(VictoryView);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// For a GameObject reference the plain overload above wins over this template, which switches the
// object that owns the component.
template <class T>
void SetActive(const engine::Ref<T>& component, bool on) {
  if (T* c = component.get()) c->gameObject().SetActive(on);
}

}  // namespace

void VictoryView::Serialize(engine::Fields& f) {
  f("goTopCoinGroup", goTopCoinGroup);
  f("textTopCoinNum", textTopCoinNum);
  f("goStarGroup", goStarGroup);
  f("goStar1BG", goStar1BG);
  f("goStar2BG", goStar2BG);
  f("goStar3BG", goStar3BG);
  f("goVictoryText", goVictoryText);
  f("groupSkinUnlock", groupSkinUnlock);
  f("goGaugeGroup", goGaugeGroup);
  f("gaugeArrow", gaugeArrow);
  f("btnGetCoinRewarded", btnGetCoinRewarded);
  f("textCoinRewardedNum", textCoinRewardedNum);
  f("btnGetCoin", btnGetCoin);
  f("textGetCoinNum", textGetCoinNum);
}

void VictoryView::DoEnter() {
  engine::Log::Info(kEnterLog);
  if (GameServer* server = GameServer::Instance()) server->SendKeyAction();
  gameObject().SetActive(true);
  if (ScreenContext::ShownLevel() == 2) KorvaneSDKManager::RateShow();
  // Init comes before the routine, so the listeners, the coin amount and the reset flags are in
  // place before the first button appears.
  Init();
  SetActive(goStarGroup, false);
  crEnterView = StartRoutine(CREnterView());
  TLog::Add("path_level", "level_suc_pnl_show", "level", ScreenContext::ShownLevel());
}

void VictoryView::Init() {
  if (engine::Button* b = btnGetCoinRewarded.get())
    rewardedClick_ = b->onClick.AddListener([this] { BtnClickGetCoinRewarded(); });
  if (engine::Button* b = btnGetCoin.get()) plainClick_ = b->onClick.AddListener([this] { BtnClickGetCoin(); });
  isRewardedGet = false;
  enterView = true;
  isDoublePageClickSend = false;
  // A run's coins are paid once, even when its victory screen opens again.
  engine::Object* levelRun = ScreenContext::Run().LevelRun();
  isBaseCoinPaid = levelRun && paidRun_.get() == levelRun;
  // An already paid run also counts as rewarded, so onReward adds no multiplied extra for it while
  // the screen exists.
  if (isBaseCoinPaid) isRewardedGet = true;
  ScreenContext::Link& run = ScreenContext::Run();
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  GameConfigManager* config = ScreenContext::Config();
  // Without the root the level earns 0 coins; without the root, the config or its switch the star
  // score is Zero.
  currentLevelEarnedCoins_ = root ? root->GetLevelEarnedCoinCount(run.RemainPlayerCount(), run.RemovedBlockCount()) : 0;
  currentLevelStarScore_ = root && config && config->EnableStandardWeakness()
                               ? root->GetStarScore(run.StarScoreProgression())
                               : StarScore::Zero;
}

void VictoryView::Uninit() {
  enterView = false;
  if (engine::Button* b = btnGetCoinRewarded.get()) b->onClick.RemoveListener(rewardedClick_);
  if (engine::Button* b = btnGetCoin.get()) b->onClick.RemoveListener(plainClick_);
}

void VictoryView::DoExit() {
  // The entry is stopped before anything is hidden, or a pending wait could later bring the gauge
  // and buttons back.
  StopRoutine(crEnterView);
  if (VictoryViewSkinUnlockGroup* group = groupSkinUnlock.get()) group->OnHide();
  if (GaugeArrow* arrow = gaugeArrow.get()) arrow->OnHide();
  Uninit();
  gameObject().SetActive(false);
}

void VictoryView::ShowCoinButtons(bool show) {
  SetActive(btnGetCoinRewarded, show);
  SetActive(btnGetCoin, show);
}

void VictoryView::SendDoublePageRecord(bool click) {
  const EventPath path = click ? EventPath::double_page_click : EventPath::double_page_show;
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(path);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, ScreenContext::Coins());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, ScreenContext::ShownLevel());
  KorvaneUsageManager::RecordDictionary(path, dict);
}

// With the unlock block, the gauge and the rewarded button come after 1 second and the plain
// button 2 seconds later, at 3 in all; without it they come at 0 and 2. Both waits run on real
// time.
engine::Routine VictoryView::CREnterView() {
  SetActive(goVictoryText, true);
  SetActive(goTopCoinGroup, false);
  SetActive(goGaugeGroup, false);
  if (GaugeArrow* arrow = gaugeArrow.get()) arrow->OnHide();
  ShowCoinButtons(false);

  GameDataSerializationManager* save = ScreenContext::Save();
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  const bool unlockShown = save && save->UnlockIDShowedInRewardGetView() != -1;
  VictoryViewSkinUnlockGroup* group = groupSkinUnlock.get();
  if (unlockShown || (root && !root->IsAllRewardObjectsUnlock())) {
    if (group) group->OnShow();
    co_await waitUnlockProgressAnimation;
  } else if (group) {
    group->OnHide();
  }

  if (engine::Text* text = textTopCoinNum.get()) text->set_text(std::to_string(ScreenContext::Coins()));
  SetActive(goTopCoinGroup, true);
  SetActive(goGaugeGroup, true);
  if (GaugeArrow* arrow = gaugeArrow.get()) arrow->OnShow();
  SetActive(btnGetCoinRewarded, true);
  SendDoublePageRecord(false);
  co_await waitRewardedBtnFinish;

  SetActive(btnGetCoin, true);
}

void VictoryView::Update() {
  GaugeArrow* arrow = gaugeArrow.get();
  // Without a gauge the multiple is 1 and both labels show the same amount; with 50 coins and a
  // multiple of 3 they read 150 and 50.
  const int multiple = arrow ? arrow->GetMultipleValue() : 1;
  if (engine::Text* text = textCoinRewardedNum.get()) text->set_text(std::to_string(currentLevelEarnedCoins_ * multiple));
  if (engine::Text* text = textGetCoinNum.get()) text->set_text(std::to_string(currentLevelEarnedCoins_));
}

void VictoryView::UpdateStarProgressionVisual() {
  const int score = static_cast<int>(currentLevelStarScore_);
  SetActive(goStar1BG, score < 1);
  SetActive(goStar2BG, score < 2);
  SetActive(goStar3BG, score < 3);
}

void VictoryView::BtnClickGetCoinRewarded() {
  // A press ends the entry: its later steps would give the plain button back.
  StopRoutine(crEnterView);
  ShowCoinButtons(false);
  VictoryViewSkinUnlockGroup* group = groupSkinUnlock.get();
  if (group) group->EnableSkinUnlockBtn(false);
  // The usage record goes out once per entry, while the log line below repeats with each press
  // after a refused request.
  if (!isDoublePageClickSend) {
    SendDoublePageRecord(true);
    isDoublePageClickSend = true;
  }
  const int level = ScreenContext::ShownLevel();
  TLog::Add("path_level", "level_suc_pnl_ad_click", "level", level);
  // On a refusal both buttons return at once, since the stopped entry can no longer bring back the
  // plain one, and the press can be repeated.
  if (!ScreenContext::Run().IsRequestRewardedAdValid()) {
    ScreenContext::Run().PopupToast();
    ShowCoinButtons(true);
    if (group) group->EnableSkinUnlockBtn(true);
    return;
  }
  GaugeArrow* arrow = gaugeArrow.get();
  if (arrow) arrow->StopRotate();
  // The multiple is read once, after the gauge is told to stop, and fixed in the press, so the
  // payout cannot follow later gauge movement.
  const int multiple = arrow ? arrow->GetMultipleValue() : 1;
  auto press = std::make_shared<RewardedPress>();
  press->baseCoin = currentLevelEarnedCoins_;
  // Only the part above the base: 50 coins at a multiple of 3 give a base of 50 and an extra of
  // 100, credited separately.
  press->extraRewardCoin = currentLevelEarnedCoins_ * (multiple - 1);
  const int star = static_cast<int>(currentLevelStarScore_);
  engine::Ref<VictoryView> self(this);
  auto rewarded = std::make_shared<bool>(false);

  auto onReward = [self, press, rewarded, level](KorvaneAdManager::RewardedAdTag) {
    VictoryView* view = self.get();
    // The shared flag stops a repeated reward even after the screen is gone, when the view's own
    // flag can't be read.
    if (*rewarded || (view && view->isRewardedGet)) return;
    *rewarded = true;
    if (view) view->isRewardedGet = true;
    press->totalRewardCoin += press->extraRewardCoin;
    ScreenContext::AddCoins(press->extraRewardCoin);
    TLog::Add("path_level", "level_suc_pnl_ad_suc", "level", level);
  };
  // The coins of a reply are credited even when the screen is gone by then.
  auto onReply = [self, press, star](KorvaneAdManager::RewardedAdTag, KorvaneAdManager::RewardedAd_Result) {
    if (press->isCallback) return;
    press->isCallback = true;
    VictoryView* view = self.get();
    // While the view exists Pay decides; once it is gone, the press's own isCallback flag is the
    // guard that remains. With the reward granted first, the record carries 100 + 50 = 150;
    // without it, 50.
    if (!view || view->Pay()) {
      press->totalRewardCoin += press->baseCoin;
      ScreenContext::AddCoins(press->baseCoin);
      SettlementRecords::Send(press->totalRewardCoin, star, true);
    }
    if (view) view->MoveOn();
  };
  ScreenContext::Run().RequestRewardedAd(KorvaneAdManager::RewardedAdTag::giant_double_coin_R, level, onReward, onReply);
}

void VictoryView::BtnClickGetCoin() {
  StopRoutine(crEnterView);
  ShowCoinButtons(false);
  if (VictoryViewSkinUnlockGroup* group = groupSkinUnlock.get()) group->EnableSkinUnlockBtn(false);
  if (GaugeArrow* arrow = gaugeArrow.get()) arrow->StopRotate();
  const std::int32_t totalRewardCoin = currentLevelEarnedCoins_;
  GameConfigManager* config = ScreenContext::Config();
  if (config && config->EnableFSTimeShowAfterUI()) {
    engine::Ref<VictoryView> self(this);
    const int star = static_cast<int>(currentLevelStarScore_);
    auto replied = std::make_shared<bool>(false);
    ScreenContext::Run().RequestInterstitialAd(
        KorvaneAdManager::InterstitialAdTag::giant_continue_F, ScreenContext::ShownLevel(),
        [self, replied, totalRewardCoin, star](KorvaneAdManager::InterstitialAdTag, KorvaneAdManager::InterstitialAd_Result) {
          // A second reply to the same request is dropped here, which matters once the view, and
          // so Pay, is gone.
          if (*replied) return;
          *replied = true;
          VictoryView* view = self.get();
          if (!view || view->Pay()) {
            ScreenContext::AddCoins(totalRewardCoin);
            SettlementRecords::Send(totalRewardCoin, star, true);
          }
          if (view) view->MoveOn();
        });
    return;
  }
  if (Pay()) {
    ScreenContext::AddCoins(totalRewardCoin);
    SettlementRecords::Send(totalRewardCoin, static_cast<int>(currentLevelStarScore_), true);
  }
  MoveOn();
}

bool VictoryView::Pay() {
  if (isBaseCoinPaid) return false;
  isBaseCoinPaid = true;
  // The run is noted together with the flag because Init resets the flag on the next entry and
  // works it out again from this reference.
  paidRun_ = ScreenContext::Run().LevelRun();
  return true;
}

void VictoryView::MoveOn() {
  // The flag is cleared before the call, so a second arrival, or a reply after Uninit, does not
  // settle again.
  if (!enterView) return;
  enterView = false;
  ScreenContext::Run().Settle2PrepareGame();
}

}  // namespace Korvane
