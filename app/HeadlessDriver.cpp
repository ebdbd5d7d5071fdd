/*
 * Plays without a person by tapping whatever the game is waiting for, with one finger. Update does
 * one thing a frame, in a fixed order: carry on a steering gesture, release the last press, sit
 * out the settling frames, or look for something new to press. Buttons are looked for first, from
 * advert to launch dialog to Play button to settlement screens, and the home screen's start area
 * is the fallback. Releasing the start area begins the steering gesture, which holds off further
 * taps until its finger is lifted.
 */
#include "app/HeadlessDriver.h"

#include <vector>

#include "android/AdvertPanel.h"
#include "core/flow/LoadingViewController.h"
#include "core/flow/ViewManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "play/PointerListener.h"
#include "screens/FirstFailedView.h"
#include "screens/IngameViewManager.h"
#include "screens/MainView.h"
#include "screens/RewardGetView.h"
#include "screens/SecondFailedView.h"
#include "screens/VictoryView.h"
#include "screens/SettingsPopupSubView.h"
#include "sdk/UILaunchAgreement.h"

namespace app {

namespace {

// Accepts null, so callers can pass on buttons a view may not have.
bool Shown(engine::Button* button) {
  return button && button->gameObject().activeInHierarchy() && button->CanAct();
}

}  // namespace

engine::Button* HeadlessDriver::ShownButton() {
  // A shown advert covers everything: it is watched to its end, then closed.
  if (engine::GameObject* advert = engine::GameObject::Find(android::AdvertPanel::kObjectName)) {
    auto* panel = advert->GetComponent<android::AdvertPanel>();
    engine::Transform* close = advert->transform().Find("Close");
    engine::Button* button = close ? close->gameObject().GetComponent<engine::Button>() : nullptr;
    // While the advert object exists the search ends here, with its close button or with nothing,
    // so buttons beneath it are not considered.
    return panel && panel->closable() && Shown(button) ? button : nullptr;
  }
  Korvane::ViewManager* root = Korvane::ViewManager::Instance();
  Korvane::LoadingViewController* loading = root ? root->LoadingViewController() : nullptr;
  if (!loading) return nullptr;
  // The dialog sits over the Play button, so it is answered first.
  if (Korvane::UILaunchAgreement* agreement = loading->launchAgreement.get())
    if (Shown(agreement->btnOK.get())) return agreement->btnOK.get();
  if (Shown(loading->btnPlay.get())) return loading->btnPlay.get();
  return SettlementButton();
}

// A settlement screen is left the way a player would: the plain coin button, the revival
// offer (or else the retry), the claim.
engine::Button* HeadlessDriver::SettlementButton() {
  Korvane::ViewManager* root = Korvane::ViewManager::Instance();
  Korvane::IngameViewManager* screens = root ? root->IngameViewManager() : nullptr;
  if (!screens) return nullptr;
  // The order is the priority: the first shown button wins, so an offer comes before its retry. A
  // view that is absent or of another type adds nothing.
  std::vector<engine::Button*> candidates;
  if (auto* victory = dynamic_cast<Korvane::VictoryView*>(screens->victoryView.get()))
    candidates.push_back(victory->btnGetCoin.get());
  if (auto* first = dynamic_cast<Korvane::FirstFailedView*>(screens->firstFailedView.get()))
    candidates.insert(candidates.end(), {first->btnGetTank.get(), first->btnRetry.get()});
  if (auto* second = dynamic_cast<Korvane::SecondFailedView*>(screens->secondFailedView.get()))
    candidates.insert(candidates.end(), {second->btnAirHelp.get(), second->btnRetry.get()});
  if (auto* reward = dynamic_cast<Korvane::RewardGetView*>(screens->rewardGetView.get()))
    candidates.push_back(reward->btnClaim.get());
  for (engine::Button* button : candidates)
    if (Shown(button)) return button;
  return nullptr;
}

engine::RectTransform* HeadlessDriver::ShownStartArea() {
  Korvane::ViewManager* root = Korvane::ViewManager::Instance();
  Korvane::IngameViewManager* screens = root ? root->IngameViewManager() : nullptr;
  Korvane::MainView* home = screens ? screens->mainView.get() : nullptr;
  Korvane::PointerListener* area = home ? home->pointerEnterGame.get() : nullptr;
  if (!area || !area->gameObject().activeInHierarchy()) return nullptr;
  // The settings popup covers the start area while it is open.
  if (Korvane::SettingsPopupSubView* settings = home->subviewSettings.get())
    if (settings->gameObject().activeInHierarchy()) return nullptr;
  return area->gameObject().GetComponent<engine::RectTransform>();
}

bool HeadlessDriver::SteerStep() {
  // Negative means no gesture is running; Update sets it to 0 when the start press is released.
  if (steerFrame_ < 0) return false;
  engine::InputState& input = engine::Runtime::Current().Service<engine::InputState>();
  // Counts frames since the release. If kSteerAfter were 10 and kSteerFrames 20, the finger would
  // go down at 10, move on 11 to 30 and lift at 31.
  const int t = steerFrame_++;
  if (t == kSteerAfter) {
    steerAt_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f};
    engine::Log::Info("HeadlessDriver: steering");
    input.PushTouchDown(kFinger, steerAt_);
  } else if (t > kSteerAfter && t <= kSteerAfter + kSteerFrames) {
    steerAt_.x += kSteerPixels;
    input.PushTouchMove(kFinger, steerAt_);
  } else if (t > kSteerAfter + kSteerFrames) {
    input.PushTouchUp(kFinger, steerAt_);
    steerFrame_ = -1;
    settle_ = kSettleFrames;
  }
  // True also on the waiting frames before the finger goes down, so Update cannot start a tap with
  // the same finger in between.
  return true;
}

void HeadlessDriver::Update() {
  if (SteerStep()) return;
  engine::InputState& input = engine::Runtime::Current().Service<engine::InputState>();
  // The press was sent on an earlier frame, so the game gets a whole frame with the finger down
  // before it lifts.
  if (pressedAt_) {
    input.PushTouchUp(kFinger, *pressedAt_);
    pressedAt_.reset();
    settle_ = kSettleFrames;
    // The gesture starts on the next frame; the settling frames set above wait untouched and are
    // set afresh when it ends.
    if (startPressed_) steerFrame_ = 0;
    startPressed_ = false;
    return;
  }
  if (settle_ > 0) {
    --settle_;
    return;
  }
  engine::Button* button = ShownButton();
  engine::RectTransform* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : ShownStartArea();
  if (!rect) return;
  // Kept for the release, which then lands on the same point even if the pressed object has moved
  // or gone by then.
  pressedAt_ = engine::testing::ScriptedInput::CenterOf(*rect);
  startPressed_ = !button;  // the start press: the run begins at its release
  engine::Log::Info("HeadlessDriver: tapping '" + rect->gameObject().name() + "'");
  input.PushTouchDown(kFinger, *pressedAt_);
}

}  // namespace app
