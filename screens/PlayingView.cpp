/*
 * Sets up the in-level screen on each entry and takes it down on exit. DoEnter picks one of two
 * destruction bars by screens::StandardWeakness() and, when movement is not automatic, starts a
 * routine that shows the speed-up hint for a short time. DoExit stops that routine and hides both
 * bars. The restart press goes through an interstitial request, whose reply sends the game back to
 * preparation.
 */
#include "screens/PlayingView.h"

#include "ads/KorvaneAdManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "play/IngameManager.h"
#include "screens/GiantDestroyProgressionBar.h"
#include "screens/GiantDestroyStarProgressionBar.h"
#include "screens/ScreenServices.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(PlayingView);

namespace {
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void PlayingView::Serialize(engine::Fields& f) {
  f("btnRestartLevel", btnRestartLevel);
  f("goGiantProgressGroup", goGiantProgressGroup);
  f("giantDestroyProgressionBar", giantDestroyProgressionBar);
  f("goGiantProgressStarGroup", goGiantProgressStarGroup);
  f("giantDestroyStarProgressionBar", giantDestroyStarProgressionBar);
  f("YRollHint", YRollHint);
  f("goHold2SpeedUpHint", goHold2SpeedUpHint);
}

void PlayingView::Awake() {
  ViewReferences check("PlayingView");
  check.Require("btnRestartLevel", static_cast<bool>(btnRestartLevel));
  check.Require("goGiantProgressGroup", static_cast<bool>(goGiantProgressGroup));
  check.Require("giantDestroyProgressionBar", static_cast<bool>(giantDestroyProgressionBar));
  check.Require("goGiantProgressStarGroup", static_cast<bool>(goGiantProgressStarGroup));
  check.Require("giantDestroyStarProgressionBar", static_cast<bool>(giantDestroyStarProgressionBar));
  check.Require("YRollHint", static_cast<bool>(YRollHint));
  check.Require("goHold2SpeedUpHint", static_cast<bool>(goHold2SpeedUpHint));
}

// The listener is attached once for the object's lifetime, not on each entry. Between entries the
// button's visibility is what controls it: a press hides it and DoEnter shows it again.
void PlayingView::Start() {
  if (engine::Button* button = btnRestartLevel.get())
    restartHandle_ = button->onClick.AddListener([this] { BtnClickRestartLevel(); });
}

void PlayingView::OnDestroy() {
  if (engine::Button* button = btnRestartLevel.get()) button->onClick.RemoveListener(restartHandle_);
}

void PlayingView::DoEnter() {
  gameObject().SetActive(true);
  if (btnRestartLevel) SetActive(&btnRestartLevel->gameObject(), true);
  GiantDestroyProgressionBar* plain = giantDestroyProgressionBar.get();
  GiantDestroyStarProgressionBar* stars = giantDestroyStarProgressionBar.get();
  // The two bars exclude each other, so the unused one is hidden before the other is shown. The
  // choice is made anew on each entry.
  if (screens::StandardWeakness()) {
    SetActive(goGiantProgressGroup.get(), false);
    if (plain) plain->OnHide();
    SetActive(goGiantProgressStarGroup.get(), true);
    if (stars) stars->OnShow();
  } else {
    SetActive(goGiantProgressStarGroup.get(), false);
    if (stars) stars->OnHide();
    SetActive(goGiantProgressGroup.get(), true);
    if (plain) plain->OnShow();
  }
  SetActive(YRollHint.get(), false);
  if (screens::AutoMove()) {
    // Hidden explicitly, because an exit in the middle of the routine stops it before its own hide
    // and leaves the hint on.
    SetActive(goHold2SpeedUpHint.get(), false);
    crHold2SpeedUpHint = {};
  } else {
    crHold2SpeedUpHint = StartRoutine(CRHold2SpeedUpHint());
  }
}

void PlayingView::DoExit() {
  if (crHold2SpeedUpHint) StopRoutine(crHold2SpeedUpHint);
  crHold2SpeedUpHint = {};
  // Both bars are hidden without asking which one was in use, so OnHide has to cope with a bar
  // that is not showing.
  if (GiantDestroyProgressionBar* plain = giantDestroyProgressionBar.get()) plain->OnHide();
  if (GiantDestroyStarProgressionBar* stars = giantDestroyStarProgressionBar.get()) stars->OnHide();
  gameObject().SetActive(false);
  SetActive(YRollHint.get(), false);
}

engine::Routine PlayingView::CRHold2SpeedUpHint() {
  SetActive(goHold2SpeedUpHint.get(), true);
  co_await engine::WaitForSecondsRealtime{2.0f};
  SetActive(goHold2SpeedUpHint.get(), false);
  co_await engine::NextFrame{};
}

void PlayingView::EnableYRollHint(bool enable) { SetActive(YRollHint.get(), enable); }

// The reported level counts from 1: CurrentLevel 4 is sent as 5, and a missing IngameManager gives
// 1.
void PlayingView::BtnClickRestartLevel() {
  if (btnRestartLevel) SetActive(&btnRestartLevel->gameObject(), false);
  IngameManager* ingame = IngameManager::Instance();
  const int level = ingame ? ingame->CurrentLevel + 1 : 1;
  KorvaneAdManager::RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag::giant_exit_level_F, level,
                                          [](KorvaneAdManager::InterstitialAdTag, KorvaneAdManager::InterstitialAd_Result) {
                                            // Runs whatever the advert's result, so a failed
                                            // advert does not block the restart. It captures
                                            // nothing and looks the manager up again, since the
                                            // reply may come after this view has gone.
                                            if (IngameManager* flow = IngameManager::Instance()) flow->Settle2PrepareGame();
                                          });
}

}  // namespace Korvane
