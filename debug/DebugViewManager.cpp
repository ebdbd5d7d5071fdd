/*
 * Keeps one menu host alive across scene loads and steers its pages through a state machine whose
 * enter and exit methods forward to the page views. Requests from the pages and the close button
 * go through ChangeState, which turns a locked request into the access-code page before the
 * machine sees it. The unlocked flag lives in the password page, so a missing page counts as
 * locked. Apart from this, a timed routine clears the click count.
 */
#include "debug/DebugViewManager.h"

#include "debug/DebugAccessCode.h"
#include "debug/DebugCarSelectView.h"
#include "debug/DebugLevelSelectView.h"
#include "debug/DebugMainView.h"
#include "debug/DebugPasswordView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Korvane {

ENGINE_COMPONENT(DebugViewManager);

void DebugViewManager::Serialize(engine::Fields& f) {
  f("debugMainView", debugMainView);
  f("debugLevelSelectView", debugLevelSelectView);
  f("debugPasswordView", debugPasswordView);
  f("debugCarSelectView", debugCarSelectView);
  f("btnClose", btnClose);
  f("fpsCounter", fpsCounter);
  f("clickCountNeedToUnLock", clickCountNeedToUnLock);
}

void DebugViewManager::Awake() {
  if (instance_ && instance_.get() != this) {
    // Only the first host stays; this one goes with its object.
    duplicate_ = true;
    engine::Destroy(&gameObject());
  } else {
    // The machine has to be set up before its first change. HideAll is entered on it directly, so
    // the pages and the close button start hidden.
    fsm = {*this,
           {ENGINE_STATE(DebugViewStates, HideAll), ENGINE_STATE(DebugViewStates, Main),
            ENGINE_STATE(DebugViewStates, LevelSelect), ENGINE_STATE(DebugViewStates, Password),
            ENGINE_STATE(DebugViewStates, CarSelect)}};
    fsm.ChangeState(DebugViewStates::HideAll);
    instance_ = this;
    engine::DontDestroyOnLoad(&gameObject());
  }
  // The counter starts hidden, in step with the board, whose OnInit sets EnableFPSCounter to
  // false.
  if (engine::GameObject* counter = fpsCounter.get()) counter->SetActive(false);
}

void DebugViewManager::OnEnable() {
  // A rejected host is on its way out and must not start listening to its close button.
  if (duplicate_) return;
  if (engine::Button* close = btnClose.get())
    closeHandle_ = close->onClick.AddListener([this] { OnBtnClose(); });
}

void DebugViewManager::OnDisable() {
  if (engine::Button* close = btnClose.get()) close->onClick.RemoveListener(closeHandle_);
}

void DebugViewManager::OnDestroy() {
  // When a rejected host is destroyed, the slot is left alone and Instance() keeps giving the
  // first one.
  if (instance_.get() == this) instance_.reset();
}

bool DebugViewManager::HasAccessCode() { return !DebugAccessCode().empty(); }

bool DebugViewManager::IsUnlocked() const {
  DebugPasswordView* page = debugPasswordView.get();
  return page && page->UnLocked();
}

void DebugViewManager::ChangeState(DebugViewStates state) {
  if (duplicate_) return;
  // Overwrites the argument itself, so the close-button test below goes by the page really opened:
  // a locked request for LevelSelect becomes Password and shows the button.
  if (state != DebugViewStates::HideAll && state != DebugViewStates::Password && !IsUnlocked())
    state = DebugViewStates::Password;
  fsm.ChangeState(state);
  if (engine::Button* close = btnClose.get())
    close->gameObject().SetActive(state == DebugViewStates::Main || state == DebugViewStates::Password);
}

void DebugViewManager::OnBtnClose() { ChangeState(DebugViewStates::HideAll); }

// Each call replaces the running wait, so the count is cleared three seconds after the last call,
// not the first: calls at 0 s and 2 s clear it at 5 s.
void DebugViewManager::StartBtnClickCounter() {
  StopRoutine(debugBtnClickCounterHandler);
  debugBtnClickCounterHandler = StartRoutine(BtnClickCounter());
}

// The wait is cancelled too, or it would later clear a count begun after this call.
void DebugViewManager::StopBtnClickCounter() {
  curClickCountNeedToUnLock = 0;
  StopRoutine(debugBtnClickCounterHandler);
}

engine::Routine DebugViewManager::BtnClickCounter() {
  // Real time, so a paused or slowed game clock does not stretch the wait.
  co_await engine::WaitForSecondsRealtime{3.0f};
  curClickCountNeedToUnLock = 0;
}

// Uses DoHide and not DoExit, because pages that were never entered have no listeners or copies to
// undo.
void DebugViewManager::HideAll_Enter() {
  if (DebugMainView* p = debugMainView.get()) p->DoHide();
  if (DebugLevelSelectView* p = debugLevelSelectView.get()) p->DoHide();
  if (DebugCarSelectView* p = debugCarSelectView.get()) p->DoHide();
  if (DebugPasswordView* p = debugPasswordView.get()) p->DoHide();
  if (engine::Button* close = btnClose.get()) close->gameObject().SetActive(false);
}

void DebugViewManager::Main_Enter() {
  if (DebugMainView* p = debugMainView.get()) p->DoEnter();
}
void DebugViewManager::Main_Exit() {
  if (DebugMainView* p = debugMainView.get()) p->DoExit();
}
void DebugViewManager::LevelSelect_Enter() {
  if (DebugLevelSelectView* p = debugLevelSelectView.get()) p->DoEnter();
}
void DebugViewManager::LevelSelect_Exit() {
  if (DebugLevelSelectView* p = debugLevelSelectView.get()) p->DoExit();
}
void DebugViewManager::Password_Enter() {
  if (DebugPasswordView* p = debugPasswordView.get()) p->DoEnter();
}
void DebugViewManager::Password_Exit() {
  if (DebugPasswordView* p = debugPasswordView.get()) p->DoExit();
}
void DebugViewManager::CarSelect_Enter() {
  if (DebugCarSelectView* p = debugCarSelectView.get()) p->DoEnter();
}
void DebugViewManager::CarSelect_Exit() {
  if (DebugCarSelectView* p = debugCarSelectView.get()) p->DoExit();
}

}  // namespace Korvane
