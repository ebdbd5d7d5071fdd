/*
 * Routes each screen state to the view it stands for. ChangeState hands the state to fsm, whose
 * handler table, filled in Awake, leads to the small _Enter and _Exit methods; these pass a field
 * index to Enter or Exit, which look the view up through Screen and call its DoEnter or DoExit. A
 * missing view is skipped, so the state still changes without it. Awake has to run before the
 * first ChangeState, since the table is built there. HideAll is the resting state, requested at
 * the end of Awake and again on disable.
 */
#include "screens/IngameViewManager.h"

#include "core/kit/QualitySetting.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/AssembleView.h"
#include "screens/MainView.h"
#include "screens/PlayingView.h"
#include "screens/RenderTargetManager.h"
#include "screens/ToastManager.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(IngameViewManager);

namespace {
// These names, the Field values below and the cases in Screen share one order, so an index from 0
// to 8 means the same view in all three. A new screen has to extend them together, along with the
// loops that count to 9.
constexpr const char* kScreenFields[] = {"assembleView",     "mainView",      "playingView",
                                         "victoryView",      "firstFailedView", "secondFailedView",
                                         "rewardGetView",    "garageView",    "leaderBoardView"};
// A state value can't serve as a field index: RewardGet is 6 here but 8 in IngameViewStates, and
// Assemble is 0 here but 1 there.
enum Field { kAssemble, kMain, kPlaying, kVictory, kFirstFailed, kSecondFailed, kRewardGet, kGarage, kLeaderBoard };
}  // namespace

void IngameViewManager::Serialize(engine::Fields& f) {
  f("assembleView", assembleView);
  f("mainView", mainView);
  f("playingView", playingView);
  f("victoryView", victoryView);
  f("firstFailedView", firstFailedView);
  f("secondFailedView", secondFailedView);
  f("rewardGetView", rewardGetView);
  f("garageView", garageView);
  f("leaderBoardView", leaderBoardView);
  f("totastMgr", totastMgr);
  f("renderTargetMgr", renderTargetMgr);
}

BaseView* IngameViewManager::Screen(int fieldIndex) const {
  switch (fieldIndex) {
    case kAssemble: return assembleView.get();
    case kMain: return mainView.get();
    case kPlaying: return playingView.get();
    case kVictory: return victoryView.get();
    case kFirstFailed: return firstFailedView.get();
    case kSecondFailed: return secondFailedView.get();
    case kRewardGet: return rewardGetView.get();
    case kGarage: return garageView.get();
    case kLeaderBoard: return leaderBoardView.get();
    default: return nullptr;
  }
}

void IngameViewManager::Awake() {
  using S = IngameViewStates;
  using M = IngameViewManager;
  // HideAll has no exit handler, as entering it opens nothing that would have to be closed again.
  fsm = engine::StateMachine<M, S>(
      *this, {
                 {S::HideAll, "HideAll", &M::HideAll_Enter, nullptr, nullptr},
                 {S::Assemble, "Assemble", &M::Assemble_Enter, nullptr, &M::Assemble_Exit},
                 {S::Main, "Main", &M::Main_Enter, nullptr, &M::Main_Exit},
                 {S::Playing, "Playing", &M::Playing_Enter, nullptr, &M::Playing_Exit},
                 {S::Victory, "Victory", &M::Victory_Enter, nullptr, &M::Victory_Exit},
                 {S::FirstFailed, "FirstFailed", &M::FirstFailed_Enter, nullptr, &M::FirstFailed_Exit},
                 {S::SecondFailed, "SecondFailed", &M::SecondFailed_Enter, nullptr, &M::SecondFailed_Exit},
                 {S::Garage, "Garage", &M::Garage_Enter, nullptr, &M::Garage_Exit},
                 {S::RewardGet, "RewardGet", &M::RewardGet_Enter, nullptr, &M::RewardGet_Exit},
                 {S::LeaderBoard, "LeaderBoard", &M::LeaderBoard_Enter, nullptr, &M::LeaderBoard_Exit},
             });
  // Checked once here, so a missing screen is named in the log instead of failing silently later.
  ViewReferences check("IngameViewManager");
  for (int i = 0; i < 9; ++i) check.Require(kScreenFields[i], Screen(i) != nullptr);
  check.Require("totastMgr", static_cast<bool>(totastMgr));
  check.Require("renderTargetMgr", static_cast<bool>(renderTargetMgr));
  fsm.ChangeState(S::HideAll);
}

void IngameViewManager::OnDisable() { ChangeState(IngameViewStates::HideAll); }

void IngameViewManager::ChangeState(IngameViewStates states) { fsm.ChangeState(states); }

// The frame rate is set even when the view is missing. Exit and HideAll_Enter leave it alone, so
// the rate of the last entered screen holds until the next Enter: going from Playing to Victory,
// it drops in Victory_Enter.
void IngameViewManager::Enter(int fieldIndex, bool high) {
  if (BaseView* screen = Screen(fieldIndex)) {
    screen->DoEnter();
  }
  if (high)
    QualitySetting::HighFrameRate();
  else
    QualitySetting::LowFrameRate();
}

void IngameViewManager::Exit(int fieldIndex) {
  if (BaseView* screen = Screen(fieldIndex)) screen->DoExit();
}

// Hides all nine views instead of just the current one, so it needs no knowledge of what was
// showing. The toast and the preview rig have no state of their own, which is why they are put
// away here.
void IngameViewManager::HideAll_Enter() {
  for (int i = 0; i < 9; ++i)
    if (BaseView* screen = Screen(i)) screen->DoHide();
  if (ToastManager* toast = totastMgr.get()) toast->DoHide();
  if (RenderTargetManager* preview = renderTargetMgr.get()) preview->DoHide();
}

// Assemble, Playing and Garage ask for the high frame rate; the other six screens ask for the low
// one.
void IngameViewManager::Assemble_Enter() { Enter(kAssemble, true); }
void IngameViewManager::Assemble_Exit() { Exit(kAssemble); }
void IngameViewManager::Main_Enter() { Enter(kMain, false); }
void IngameViewManager::Main_Exit() { Exit(kMain); }
void IngameViewManager::Playing_Enter() { Enter(kPlaying, true); }
void IngameViewManager::Playing_Exit() { Exit(kPlaying); }
void IngameViewManager::Victory_Enter() { Enter(kVictory, false); }
void IngameViewManager::Victory_Exit() { Exit(kVictory); }
void IngameViewManager::FirstFailed_Enter() { Enter(kFirstFailed, false); }
void IngameViewManager::FirstFailed_Exit() { Exit(kFirstFailed); }
void IngameViewManager::SecondFailed_Enter() { Enter(kSecondFailed, false); }
void IngameViewManager::SecondFailed_Exit() { Exit(kSecondFailed); }
void IngameViewManager::Garage_Enter() { Enter(kGarage, true); }
void IngameViewManager::Garage_Exit() { Exit(kGarage); }
void IngameViewManager::RewardGet_Enter() { Enter(kRewardGet, false); }
void IngameViewManager::RewardGet_Exit() { Exit(kRewardGet); }
void IngameViewManager::LeaderBoard_Enter() { Enter(kLeaderBoard, false); }
void IngameViewManager::LeaderBoard_Exit() { Exit(kLeaderBoard); }

void IngameViewManager::EnableCanvas(bool enable) {
  auto apply = [enable](engine::GameObject& go) {
    auto* group = go.GetComponent<engine::CanvasGroup>();
    // A screen without a CanvasGroup gets one on the first call, and later calls find and reuse
    // it.
    if (!group) group = go.AddComponent<engine::CanvasGroup>();
    group->set_alpha(enable ? 1.0f : 0.0f);
  };
  for (int i = 0; i < 9; ++i)
    if (BaseView* screen = Screen(i)) apply(screen->gameObject());
  if (ToastManager* toast = totastMgr.get()) apply(toast->gameObject());
}

void IngameViewManager::PopupToast() {
  if (ToastManager* toast = totastMgr.get()) toast->DoPopup();
}

void IngameViewManager::EnableYRollHint(bool enable) {
  PlayingView* playing = playingView.get();
  // The hint belongs to the playing view, so both the view and its YRollHint may be absent; the
  // call then does nothing.
  if (engine::GameObject* hint = playing ? playing->YRollHint.get() : nullptr) hint->SetActive(enable);
}

}  // namespace Korvane
