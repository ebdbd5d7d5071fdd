/*
 * Runs a failure screen from entry to revival or retry, with the subclass supplying the offer
 * through virtual hooks. DoEnter shows the screen, binds the buttons and lays out either the offer
 * with a delayed retry or retry alone; DoExit undoes the timer and the bindings. A press on the
 * offer leads to a free grant or to a rewarded advert, and a granted offer ends in GameRevive,
 * while retry goes through an interstitial to Settle2PrepareGame. isRewardedGet, cleared by Init,
 * carries the reward between the two advert callbacks, which may arrive in either order.
 */
#include "screens/FailedViewBase.h"

#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenContext.h"
#include "screens/SettlementRecords.h"
#include "sdk/TLog.h"

namespace Korvane {

void FailedViewBase::SerializeShared(engine::Fields& f) {
  f("goFailedText", goFailedText);
  f("btnRetry", btnRetry);
  f("imgRetryBG", imgRetryBG);
  f("txtAd", txtAd);
}

void FailedViewBase::Awake() {
  // Keeps the label's starting place, because DoEnter moves it to the origin for a free offer and
  // a later advert offer has to put it back.
  if (engine::Text* text = txtAd.get()) mInitAdTxtPos = text->transform().localPosition();
}

void FailedViewBase::Record(const char* event) const {
  TLog::Add("path_level", event, "type", Describe().type, "level", ScreenContext::ShownLevel());
}

void FailedViewBase::UsageRecord(EventPath path) const {
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(path);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, ScreenContext::Coins());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, ScreenContext::ShownLevel());
  KorvaneUsageManager::RecordDictionary(path, dict);
}

void FailedViewBase::ShowButtons(bool show) {
  if (engine::Button* retry = btnRetry.get()) retry->gameObject().SetActive(show);
  if (engine::Button* offer = OfferButton()) offer->gameObject().SetActive(show);
}

void FailedViewBase::DoEnter() {
  Record("level_fail_pnl_show");
  gameObject().SetActive(true);
  Init();
  if (engine::GameObject* title = goFailedText.get()) title->SetActive(true);
  engine::Button* offer = OfferButton();
  engine::Button* retry = btnRetry.get();
  if (OfferShown()) {
    if (engine::GameObject* picture = OfferPicture()) picture->SetActive(true);
    if (offer) offer->gameObject().SetActive(true);
    const bool needsAd = OfferNeedsAd();
    if (engine::GameObject* badge = OfferAdBadge()) badge->SetActive(needsAd);
    if (engine::Text* text = txtAd.get()) text->transform().set_localPosition(needsAd ? mInitAdTxtPos : engine::Vector3{});
    if (needsAd) UsageRecord(Describe().showPath);
    if (engine::Image* bg = imgRetryBG.get()) bg->set_color({1, 1, 1, 0});
    if (retry) retry->gameObject().SetActive(false);
    engine::Ref<engine::Button> retryRef(retry);
    // The timer holds a Ref and looks the button up again when the 2 seconds are over, so a button
    // destroyed in the meantime is skipped.
    tweenBtnRetry = engine::tween::Delay(kRetryRevealSeconds).OnComplete([retryRef] {
      if (engine::Button* b = retryRef.get()) b->gameObject().SetActive(true);
    });
  } else {
    if (engine::GameObject* picture = OfferPicture()) picture->SetActive(false);
    if (offer) offer->gameObject().SetActive(false);
    if (engine::Image* bg = imgRetryBG.get()) bg->set_color({1, 1, 1, 1});
    if (retry) retry->gameObject().SetActive(true);
  }
  SettlementRecords::Send(0, 0, false);
}

void FailedViewBase::DoExit() {
  // Without this, a player who leaves after 1 second would have retry switched on at 2 seconds by
  // the timer of a showing that has ended.
  if (tweenBtnRetry.IsAlive()) tweenBtnRetry.Kill();
  tweenBtnRetry = {};
  Uninit();
  gameObject().SetActive(false);
}

void FailedViewBase::Init() {
  isRewardedGet = false;
  // Uninit needs these handles to unbind. A second Init with no Uninit between would overwrite
  // them and leave the first listeners attached.
  if (engine::Button* offer = OfferButton()) offerClick_ = offer->onClick.AddListener([this] { OfferClick(); });
  if (engine::Button* retry = btnRetry.get()) retryClick_ = retry->onClick.AddListener([this] { BtnClickRetry(); });
}

void FailedViewBase::Uninit() {
  if (engine::Button* offer = OfferButton()) offer->onClick.RemoveListener(offerClick_);
  if (engine::Button* retry = btnRetry.get()) retry->onClick.RemoveListener(retryClick_);
}

void FailedViewBase::OfferClick() {
  if (OfferNeedsAd())
    OfferAd();
  else
    OfferFree();
}

void FailedViewBase::OfferFree() {
  ShowButtons(false);
  Grant();
  ScreenContext::Run().GameRevive();
}

void FailedViewBase::OfferAd() {
  Record("level_fail_pnl_ad_click");
  ShowButtons(false);
  if (!ScreenContext::Run().IsRequestRewardedAdValid()) ScreenContext::Run().PopupToast();
  UsageRecord(Describe().clickPath);
  // One flag per request, shared by both callbacks. Reward then reply: the reward grants and the
  // reply revives. Reply then reward: the reply brings the buttons back, then the reward hides
  // them, grants and revives at once.
  auto isCallback = std::make_shared<bool>(false);
  engine::Ref<FailedViewBase> self(this);
  auto onReward = [self, isCallback](KorvaneAdManager::RewardedAdTag) {
    FailedViewBase* view = self.get();
    if (!view || view->isRewardedGet) return;
    view->isRewardedGet = true;
    view->ShowButtons(false);
    view->Grant();
    if (*isCallback) ScreenContext::Run().GameRevive();
    view->Record("level_fail_pnl_ad_suc");
  };
  auto onReply = [self, isCallback](KorvaneAdManager::RewardedAdTag, KorvaneAdManager::RewardedAd_Result) {
    // A repeated reply stops here, so it can neither revive a second time nor bring the buttons
    // back.
    if (*isCallback) return;
    *isCallback = true;
    FailedViewBase* view = self.get();
    if (!view) return;
    if (view->isRewardedGet)
      ScreenContext::Run().GameRevive();
    else
      view->ShowButtons(true);
  };
  ScreenContext::Run().RequestRewardedAd(Describe().tag, ScreenContext::ShownLevel(), onReward, onReply);
}

void FailedViewBase::BtnClickRetry() {
  Record("level_fail_pnl_retry_click");
  ShowButtons(false);
  // A repeated reply must not settle twice. The callback captures this flag and not the view, so
  // the move to preparation does not depend on the screen still existing.
  auto replied = std::make_shared<bool>(false);
  ScreenContext::Run().RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag::giant_retry_F, ScreenContext::ShownLevel(),
                                          [replied](KorvaneAdManager::InterstitialAdTag, KorvaneAdManager::InterstitialAd_Result) {
                                            if (*replied) return;
                                            *replied = true;
                                            ScreenContext::Run().Settle2PrepareGame();
                                          });
}

}  // namespace Korvane
