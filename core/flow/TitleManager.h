#pragma once
// The title overlay kept across scene loads: a loading layer (title and loading text), a
// press-start layer driving the same title, and a full-screen background, each fading on its
// own small state machine.

#include <cstdint>

#include "core/kit/FastEvent.h"
#include "core/kit/IFastEventListener.h"
#include "core/kit/MulticastAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class CanvasGroup;
class CanvasScaler;
}  // namespace engine

namespace Korvane {

class TitleManager : public engine::Component, public IFastEventListener {
 public:
  enum class State : std::int32_t { Hidden = 0, FadeIn = 1, FadeOut = 2 };

  // A normalized timer running from its start value to 1. Durations are given in tenths of a
  // second: Set(1, ...) runs for 0.1 s.
  class Timer {
   public:
    static constexpr float SecondsPerUnit = 0.1f;

    float initialDuration = 0;
    float initialNormalizedTimer = 0;
    float duration = 0;
    float normalizedTimer = 0;

    void Set(float durationTenths, float initialNormalizedValue);
    void Update(float deltaTime);
    void Reset() {
      duration = initialDuration;
      normalizedTimer = initialNormalizedTimer;
    }
    bool IsCompleted() const { return normalizedTimer >= 1; }
    float normalized() const { return normalizedTimer; }
  };

  inline static MulticastAction<> visible;
  inline static MulticastAction<> hidden;
  static TitleManager* instance() { return instance_.get(); }

  // Settings; every duration counts in tenths of a second.
  engine::Ref<engine::CanvasGroup> loadingCanvasGroup;
  float timeScale = 1;
  float loadingFadeInDurationTitle = 1;
  float loadingFadeInDurationDelay = 0.2f;
  float loadingFadeInDurationText = 1;
  float loadingFadeOutDurationText = 0.5f;
  float loadingFadeOutDurationDelay = 0.1f;
  float loadingFadeOutDurationTitle = 0.5f;
  float loadingFadeOutDurationDelay2 = 0.1f;
  float pressStartFadeInDurationTitle = 1;
  float pressStartFadeOutDurationTitle = 1;
  float backgroundFadeInDuration = 0;
  float backgroundFadeOutDuration = 5;

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  State loadingState = State::Hidden;
  State pressStartState = State::Hidden;
  State backgroundState = State::Hidden;
  bool isSuspended = false;
  Timer loadingTitleTimer;
  Timer loadingTextTimer;
  Timer loadingDelayTimer;
  Timer loadingDelay2Timer;
  float loadingTitleAlpha = 0;
  float loadingTextAlpha = 0;
  Timer pressStartTitleTimer;
  float pressStartTitleAlpha = 0;
  float titleAlpha = 0;
  float backgroundAlpha = 1;
  engine::Ref<engine::Canvas> BackgroundCanvas;
  engine::Ref<engine::CanvasGroup> BackgroundCanvasGroup;
  Timer backgroundTimer;
  int scenesLoadedHandle = -1;

  // Each does nothing without an instance.
  static void FadeIn();
  static void FadeOut();
  static void HideAll();
  static void PressStartFadeIn();
  static void PressStartFadeOut();
  static bool IsShowing();
  static bool IsPressStartShowing();
  static void Suspend();
  static void Resume();

  // x clamped to 0..1, then x² (3 − 2x).
  static float Smooth(float x);

  void OnFastEvent(FastEvent& sender) override;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartLoadingFadeIn();
  void StartLoadingFadeOut();
  void HideLoading();
  void StartPressStartFadeIn();
  void StartPressStartFadeOut();
  void HidePressStart();
  void StartBackgroundFadeIn();
  void StartBackgroundFadeOut();
  void HideBackground();
  void StepLoading(float step);
  void StepPressStart(float step);
  void StepBackground(float step);
  void Refresh();
  float FadeStep() const;
  float PressStartStep() const;
  float Scale() const { return timeScale > 0 ? timeScale : 1; }

  inline static engine::Ref<TitleManager> instance_;
  bool duplicate_ = false;
};

}  // namespace Korvane
