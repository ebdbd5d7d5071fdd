/*
 * Runs the garage screen between DoEnter and DoExit. Entering shows the screen, binds the coin and
 * back listeners and sets the coin text; while open, each coin change restarts a counting tween
 * that writes the same text. The back button asks for an interstitial, whose reply moves the game
 * on. The two bound flags keep repeated enters or exits from adding or removing a listener twice.
 */
#include "screens/GarageView.h"

#include <string>

#include "ads/JNAdManager.h"
#include "ads/KorvaneAdManager.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/joystick/VirtualJoystick.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/IngameManager.h"
#include "screens/IngameViewManager.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(GarageView);

namespace {
int ShownLevel() {
  IngameManager* ingame = IngameManager::Instance();
  return ingame ? ingame->CurrentVirtualLevelShow() : 1;
}
}  // namespace

void GarageView::Serialize(engine::Fields& f) {
  f("textTopCoinNum", textTopCoinNum);
  f("btnBack2MainView", btnBack2MainView);
  f("joyStick", joyStick);
  f("coinAnimDuration", coinAnimDuration);
}

void GarageView::Awake() { OfferJoyStick(); }

// Runs at Awake and again on each enter, so a screen manager that did not exist at Awake still
// gets the stick.
void GarageView::OfferJoyStick() {
  ViewManager* views = ViewManager::Instance();
  if (IngameViewManager* screens = views ? views->IngameViewManager() : nullptr)
    if (engine::VirtualJoystick* stick = joyStick.get()) screens->garageJoyStick = stick;
}

// Covers a view destroyed without DoExit: the coin action is static and would otherwise keep this
// listener.
void GarageView::OnDestroy() {
  if (coinBound_) GameDataSerializationManager::actionEarnedCoinsCountChange.Remove(coinHandle_);
  coinBound_ = false;
}


void GarageView::SetCoinText(int count) {
  if (engine::Text* label = textTopCoinNum.get()) label->set_text(std::to_string(count));
}

void GarageView::DoEnter() {
  gameObject().SetActive(true);
  OfferJoyStick();
  engine::Button* back = btnBack2MainView.get();
  if (back) back->gameObject().SetActive(true);
  if (!coinBound_) {
    engine::Ref<GarageView> self(this);
    coinHandle_ = GameDataSerializationManager::actionEarnedCoinsCountChange.Add([self](int start, int delta) {
      if (GarageView* view = self.get()) view->HandleMoneyCountState(start, delta);
    });
    coinBound_ = true;
  }
  if (back && !backBound_) {
    backHandle_ = back->onClick.AddListener([this] { BtnClickBack2MainView(); });
    backBound_ = true;
  }
  KorvaneGameCommercializationManager* services = KorvaneGameCommercializationManager::Instance();
  // Set directly, without counting, because the listener only hears of later changes.
  SetCoinText(services && services->GameDataSerializationMgr ? services->GameDataSerializationMgr->NumEarnedCoins() : 0);
  TLog::Add("path_main", "garage_page_show", "level", ShownLevel());
  JNAdManager::Instance()->HideNativeAdAtBottom(std::string(KorvaneAdManager::MainNativeAdPos));
}

void GarageView::DoExit() {
  // Stopped first, so a count in progress writes no more text once the screen is closed.
  tweenCoinAnim.Kill();
  if (coinBound_) GameDataSerializationManager::actionEarnedCoinsCountChange.Remove(coinHandle_);
  coinBound_ = false;
  if (backBound_)
    if (engine::Button* back = btnBack2MainView.get()) back->onClick.RemoveListener(backHandle_);
  backBound_ = false;
  gameObject().SetActive(false);
}

// A start of 100 with a delta of -30 counts down from 100 to 70. A change arriving during a count
// drops that count and jumps to its own start value, so two tweens never write the label together.
void GarageView::HandleMoneyCountState(int startCount, int deltaCount) {
  tweenCoinAnim.Kill();
  SetCoinText(startCount);
  // Wrapping sum: the setter's delta wraps the same way.
  const int end = static_cast<int>(static_cast<unsigned>(startCount) + static_cast<unsigned>(deltaCount));
  engine::Ref<GarageView> self(this);
  tweenCoinAnim = engine::tween::Int(startCount, end, coinAnimDuration, [self](int value) {
    if (GarageView* view = self.get()) view->SetCoinText(value);
  });
}

void GarageView::BtnClickBack2MainView() {
  // Hidden at once: the button cannot be pressed twice while the advert runs.
  if (engine::Button* back = btnBack2MainView.get()) back->gameObject().SetActive(false);
  // The reply ignores the advert's result, so a failed advert still leaves the garage. It captures
  // nothing from the view and so does not depend on the view being alive.
  KorvaneAdManager::RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag::giant_shop_exit_F, ShownLevel(),
                                          [](KorvaneAdManager::InterstitialAdTag, KorvaneAdManager::InterstitialAd_Result) {
                                            if (IngameManager* ingame = IngameManager::Instance())
                                              ingame->Prepare2PlayCrush();
                                          });
}

}  // namespace Korvane
