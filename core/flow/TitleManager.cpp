/*
 * Fades three overlay layers: loading, the press-start prompt and the background. Each has a state
 * and timers; Update steps them in that order, and Refresh turns the resulting alphas into canvas
 * settings. The loading and press-start layers share one title, shown at the stronger of their two
 * alphas, and the visible and hidden events concern those two together. The background covers the
 * screen from Start until GameManager's scenesLoaded event fades it out. The static calls act on
 * the single instance and do nothing when there is none.
 */
#include "core/flow/TitleManager.h"

#include <algorithm>

#include "core/flow/GameManager.h"
#include "core/kit/RZUtilities.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace Korvane {

ENGINE_COMPONENT(TitleManager);

namespace {
constexpr float kMaxRealStep = 0.2f;

engine::GameObject& OverlayRoot(engine::Component& c) {
  // The overlay lives under a root object; placed at the root itself, it is its own root.
  engine::GameObject* parent = c.gameObject().parentObject();
  return parent ? *parent : c.gameObject();
}
}  // namespace

void TitleManager::Timer::Set(float durationTenths, float initialNormalizedValue) {
  initialDuration = duration = durationTenths * SecondsPerUnit;
  initialNormalizedTimer = normalizedTimer = std::clamp(initialNormalizedValue, 0.0f, 1.0f);
}

void TitleManager::Timer::Update(float deltaTime) {
  if (normalizedTimer >= 1) return;
  // The step is added only if it stays below 1, so the timer lands exactly on 1. With a duration
  // of 2 s, a step of 0.5 s adds 0.25. A zero duration completes on the first update, and testing
  // it first avoids the division.
  if (duration > 0 && 1 - normalizedTimer > deltaTime / duration)
    normalizedTimer += deltaTime / duration;
  else
    normalizedTimer = 1;
}

float TitleManager::Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  // Eases in and out: 0.25 becomes about 0.156 and 0.5 stays 0.5. The ends map exactly to 0 and 1,
  // which the alpha > 0 tests in Refresh rely on.
  return x * x * (3 - 2 * x);
}

void TitleManager::Serialize(engine::Fields& f) {
  f("loadingCanvasGroup", loadingCanvasGroup);
  f("timeScale", timeScale);
  f("loadingFadeInDurationTitle", loadingFadeInDurationTitle);
  f("loadingFadeInDurationDelay", loadingFadeInDurationDelay);
  f("loadingFadeInDurationText", loadingFadeInDurationText);
  f("loadingFadeOutDurationText", loadingFadeOutDurationText);
  f("loadingFadeOutDurationDelay", loadingFadeOutDurationDelay);
  f("loadingFadeOutDurationTitle", loadingFadeOutDurationTitle);
  f("loadingFadeOutDurationDelay2", loadingFadeOutDurationDelay2);
  f("pressStartFadeInDurationTitle", pressStartFadeInDurationTitle);
  f("pressStartFadeOutDurationTitle", pressStartFadeOutDurationTitle);
  f("backgroundFadeInDuration", backgroundFadeInDuration);
  f("backgroundFadeOutDuration", backgroundFadeOutDuration);
  f("BackgroundCanvas", BackgroundCanvas);
  f("BackgroundCanvasGroup", BackgroundCanvasGroup);
}

void TitleManager::Awake() {
  if (instance_ && instance_.get() != this) {
    // Makes Start and Update return early should they still run on this copy, so it does not touch
    // the overlay.
    duplicate_ = true;
    engine::Destroy(&OverlayRoot(*this));
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&OverlayRoot(*this));
  canvas = GetComponent<engine::Canvas>();
  canvasScaler = GetComponent<engine::CanvasScaler>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  // Keeps the overlay blank until Start makes the first Refresh.
  if (canvasGroup) canvasGroup->set_alpha(0);
  if (loadingCanvasGroup) loadingCanvasGroup->set_alpha(0);
  GameManager::scenesLoaded.Register(*this, scenesLoadedHandle);
}

void TitleManager::Start() {
  if (duplicate_) return;
  loadingState = State::Hidden;  // a fade-in begun before now is dropped without an event
  HideLoading();
  HidePressStart();
  StartBackgroundFadeIn();
}

void TitleManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
  // A duplicate leaves Awake before registering, so it has no handle to give back.
  if (scenesLoadedHandle != -1) GameManager::scenesLoaded.Unregister(scenesLoadedHandle);
}

void TitleManager::Update() {
  if (duplicate_) return;
  StepLoading(FadeStep());
  // Runs after the loading step because it reads loadingState: when loading hides in this frame,
  // the prompt can begin in the same frame.
  StepPressStart(PressStartStep());
  StepBackground(FadeStep());
  Refresh();
}

float TitleManager::FadeStep() const {
  // Outside play the fade follows real time, so it also moves while game time stands still. The
  // cap keeps a long frame from skipping the fade: a 1.5 s hitch counts as 0.2 s.
  float step = GameManager::IsPlaying() ? engine::Time::deltaTime()
                                        : std::min(engine::Time::unscaledDeltaTime(), kMaxRealStep);
  // A larger scale slows the fades: at 2 they take twice as long.
  return step / Scale();
}

// Uses game time without a cap, so the prompt's fade stops whenever game time does.
float TitleManager::PressStartStep() const { return engine::Time::deltaTime() / Scale(); }

// --- static operations -------------------------------------------------------------------

void TitleManager::FadeIn() {
  if (TitleManager* t = instance()) t->StartLoadingFadeIn();
}
void TitleManager::FadeOut() {
  if (TitleManager* t = instance()) t->StartLoadingFadeOut();
}
void TitleManager::HideAll() {
  if (TitleManager* t = instance()) {
    t->HideLoading();
    t->HidePressStart();
  }
}
void TitleManager::PressStartFadeIn() {
  if (TitleManager* t = instance()) t->StartPressStartFadeIn();
}
void TitleManager::PressStartFadeOut() {
  if (TitleManager* t = instance()) t->StartPressStartFadeOut();
}
bool TitleManager::IsShowing() {
  TitleManager* t = instance();
  // A suspended overlay still counts as showing, since suspending leaves the state alone.
  return t && t->loadingState != State::Hidden;
}
bool TitleManager::IsPressStartShowing() {
  TitleManager* t = instance();
  return t && t->pressStartState != State::Hidden;
}
void TitleManager::Suspend() {
  // Freezes the timers, and the next Refresh blanks the title group; Resume carries on from the
  // same alphas.
  if (TitleManager* t = instance()) t->isSuspended = true;
}
void TitleManager::Resume() {
  if (TitleManager* t = instance()) t->isSuspended = false;
}

void TitleManager::OnFastEvent(FastEvent& sender) {
  // The handler is shared by event type, so the sender's address tells which event fired.
  if (&sender == &GameManager::scenesLoaded) StartBackgroundFadeOut();
}

// --- loading layer -----------------------------------------------------------------------

void TitleManager::StartLoadingFadeIn() {
  // Continues from the values on screen, also when it interrupts a fade-out.
  loadingTitleTimer.Set(loadingFadeInDurationTitle, titleAlpha);
  loadingDelayTimer.Set(loadingFadeInDurationDelay, 0);
  loadingTextTimer.Set(loadingFadeInDurationText, loadingTextAlpha);
  // Raised only when both title layers were hidden, so moving between loading and press-start does
  // not announce the overlay twice.
  if (loadingState == State::Hidden && pressStartState == State::Hidden) RZUtilities::SafeExecute(visible);
  loadingState = State::FadeIn;
}

void TitleManager::StartLoadingFadeOut() {
  // Fade-out timers run on 1 - alpha, so text at 0.4 starts its timer at 0.6 and does not jump.
  loadingTextTimer.Set(loadingFadeOutDurationText, 1 - loadingTextAlpha);
  loadingDelayTimer.Set(loadingFadeOutDurationDelay, 0);
  loadingTitleTimer.Set(loadingFadeOutDurationTitle, 1 - loadingTitleAlpha);
  loadingDelay2Timer.Set(loadingFadeOutDurationDelay2, 0);
  loadingState = State::FadeOut;
}

void TitleManager::HideLoading() {
  loadingTitleAlpha = loadingTextAlpha = 0;
  // The mirror of the visible event: it waits for the last of the two layers. It is raised before
  // the state changes, so IsShowing still returns true inside a handler.
  if (loadingState != State::Hidden && pressStartState == State::Hidden) RZUtilities::SafeExecute(hidden);
  loadingState = State::Hidden;
  Refresh();
}

void TitleManager::StepLoading(float step) {
  if (!isSuspended && loadingState != State::Hidden) {
    // All the timers advance together; the resets below then pull back those whose turn has not
    // come, which makes the stages run one after another.
    loadingTitleTimer.Update(step);
    loadingTextTimer.Update(step);
    loadingDelayTimer.Update(step);
    loadingDelay2Timer.Update(step);
  }
  if (loadingState == State::FadeIn) {
    // Title first, then the pause, then the text.
    if (!loadingTitleTimer.IsCompleted()) loadingDelayTimer.Reset();
    if (!loadingDelayTimer.IsCompleted()) loadingTextTimer.Reset();
    loadingTitleAlpha = loadingTitleTimer.normalized();
    loadingTextAlpha = loadingTextTimer.normalized();
  } else if (loadingState == State::FadeOut) {
    // Text first, then a pause, then the title, then a closing pause.
    if (!loadingTextTimer.IsCompleted()) loadingDelayTimer.Reset();
    if (!loadingDelayTimer.IsCompleted()) loadingTitleTimer.Reset();
    if (!loadingTitleTimer.IsCompleted()) loadingDelay2Timer.Reset();
    loadingTitleAlpha = 1 - loadingTitleTimer.normalized();
    loadingTextAlpha = 1 - loadingTextTimer.normalized();
    // Only the end of the closing pause hides the layer, so the hidden event comes after the title
    // has been fully gone for that time.
    if (loadingDelay2Timer.IsCompleted()) HideLoading();
  }
}

// --- press-start layer -------------------------------------------------------------------

void TitleManager::StartPressStartFadeIn() {
  // Starts from the shared title alpha. If loading shows the title at 0.8, the prompt is held at
  // 0.8 while loading fades out, so the title does not dip below that in between.
  pressStartTitleTimer.Set(pressStartFadeInDurationTitle, titleAlpha);
  if (loadingState == State::Hidden && pressStartState == State::Hidden) RZUtilities::SafeExecute(visible);
  pressStartState = State::FadeIn;
}

void TitleManager::StartPressStartFadeOut() {
  pressStartTitleTimer.Set(pressStartFadeOutDurationTitle, 1 - pressStartTitleAlpha);
  pressStartState = State::FadeOut;
}

void TitleManager::HidePressStart() {
  pressStartTitleAlpha = 0;
  if (pressStartState != State::Hidden && loadingState == State::Hidden) RZUtilities::SafeExecute(hidden);
  pressStartState = State::Hidden;
  Refresh();
}

void TitleManager::StepPressStart(float step) {
  if (!isSuspended && pressStartState != State::Hidden) pressStartTitleTimer.Update(step);
  if (pressStartState == State::FadeIn) {
    // The prompt waits at its start while loading shows or the game is not playing.
    if (loadingState != State::Hidden || !GameManager::IsPlaying()) pressStartTitleTimer.Reset();
    pressStartTitleAlpha = pressStartTitleTimer.normalized();
  } else if (pressStartState == State::FadeOut) {
    pressStartTitleAlpha = 1 - pressStartTitleTimer.normalized();
    if (pressStartTitleTimer.IsCompleted()) HidePressStart();
  }
}

// --- background --------------------------------------------------------------------------

void TitleManager::StartBackgroundFadeIn() {
  backgroundAlpha = 1;
  // The timer starts already complete, so the cover is opaque at once and stays so until
  // scenesLoaded starts the fade-out.
  backgroundTimer.Set(backgroundFadeInDuration, 1);
  backgroundState = State::FadeIn;
  Refresh();
}

void TitleManager::StartBackgroundFadeOut() {
  backgroundTimer.Set(backgroundFadeOutDuration, 1 - backgroundAlpha);
  backgroundState = State::FadeOut;
}

void TitleManager::HideBackground() {
  backgroundState = State::Hidden;
  backgroundAlpha = 0;
  Refresh();
}

void TitleManager::StepBackground(float step) {
  if (!isSuspended && backgroundState != State::Hidden) backgroundTimer.Update(step);
  if (backgroundState == State::FadeIn) {
    if (!backgroundTimer.IsCompleted()) backgroundTimer.Reset();
    backgroundAlpha = backgroundTimer.normalized();
  } else if (backgroundState == State::FadeOut) {
    backgroundAlpha = 1 - backgroundTimer.normalized();
    if (backgroundTimer.IsCompleted()) HideBackground();
  }
}

void TitleManager::Refresh() {
  // The maximum, not the sum, so the two layers can overlap without the title growing brighter
  // than either.
  titleAlpha = std::max(loadingTitleAlpha, pressStartTitleAlpha);
  // Suspending blanks only the output; titleAlpha keeps its value for the resume.
  float groupAlpha = isSuspended ? 0 : Smooth(titleAlpha);
  if (canvasGroup) canvasGroup->set_alpha(groupAlpha);
  if (loadingCanvasGroup) loadingCanvasGroup->set_alpha(Smooth(loadingTextAlpha));
  // Canvas and scaler are switched off at zero alpha, so an invisible overlay does not stay
  // enabled.
  if (canvas) canvas->set_enabled(groupAlpha > 0);
  if (canvasScaler) canvasScaler->set_enabled(groupAlpha > 0);
  // Does not look at isSuspended: a suspended overlay keeps its background at the current alpha.
  float background = Smooth(backgroundAlpha);
  if (BackgroundCanvasGroup) BackgroundCanvasGroup->set_alpha(background);
  if (BackgroundCanvas) BackgroundCanvas->set_enabled(background > 0);
}

}  // namespace Korvane
