/*
 * Turns finger gestures into one shared input record that Update rewrites. The gesture listener
 * stores the drag as a fraction of the screen's short side; Update then looks for a held finger,
 * steers by the raw drag or by a smoothed speed, and sets throttle and brake. The preset getters
 * overwrite fields of that same record and return it by reference, so what they set lasts until
 * the next Update.
 */
#include "play/TouchInputManager.h"

#include <algorithm>

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchGestures.h"
#include "engine/ui/Screen.h"
#include "play/CarSettings.h"

ENGINE_COMPONENT(TouchInputManager);

void TouchInputManager::Serialize(engine::Fields& f) {
  f("DragTranslate", DragTranslate);
  f("enableTouchController", enableTouchController);
}

void TouchInputManager::Awake() {
  instance_ = this;
  inputs = {};
}

void TouchInputManager::OnEnable() {
  // The handle is kept because OnDisable needs it to remove this listener; the lambda holds a raw
  // this and must not outlive the component.
  gesture_ = engine::TouchGestures::current().onGesture.AddListener(
      [this](const std::vector<const engine::Finger*>& fingers) {
        OnGesture(engine::TouchGestures::GetScreenDelta(fingers));
      });
}

void TouchInputManager::OnDisable() { engine::TouchGestures::current().onGesture.RemoveListener(gesture_); }

void TouchInputManager::OnDestroy() {
  // Cleared only if it still points here, so destroying an older manager does not drop a newer
  // one.
  if (instance_.get() == this) instance_ = nullptr;
}

void TouchInputManager::OnGesture(engine::Vector2 d) {
  const int shortSide = std::min(engine::Screen::width(), engine::Screen::height());
  // Dividing by the short side makes a drag count the same in portrait and landscape; a side below
  // 1 pixel falls back to a factor of 1, which avoids dividing by zero.
  const float f = shortSide < 1 ? 1.0f : 1.0f / static_cast<float>(shortSide);
  const Korvane::GameConfigManager* config = CarSettings::Config();
  const float r = config ? config->ControlSensitivityScreenWidthDivideRatio() : kDefaultDivideRatio;
  // With the default ratio of 1/64 the fraction is multiplied by 64: on a 1080-pixel short side, a
  // 17-pixel drag gives about 1.0, which is full steer.
  gestureDelta = {d.x * f / r, d.y * f / r};
  gestureWidthRatioDelta = d.x * f;
}

engine::Tolvek_Inputs& TouchInputManager::GetDefaultInputs() {
  inputs.throttleInput = 1;
  inputs.brakeInput = 0;
  inputs.steerInput = 0;
  inputs.handbrakeInput = 0;
  inputs.boostInput = 0;
  return inputs;
}

engine::Tolvek_Inputs& TouchInputManager::GetBoostInputs() {
  // steerInput is left alone, so a boost keeps the current steering.
  inputs.throttleInput = 1;
  inputs.brakeInput = 0;
  inputs.handbrakeInput = 0;
  inputs.boostInput = 1;
  return inputs;
}

engine::Tolvek_Inputs& TouchInputManager::GetDisableSteerInput() {
  inputs.steerInput = 0;
  return inputs;
}

engine::Tolvek_Inputs& TouchInputManager::GetBrakeInput() {
  inputs.throttleInput = 0;
  inputs.brakeInput = 1;
  return inputs;
}

float TouchInputManager::GetSteerInputRaw() const {
  const float s = std::clamp(gestureDelta.x, -1.0f, 1.0f);
  return enableInvert ? -s : s;
}

float TouchInputManager::GetSplineRightSpeed() const {
  const Korvane::GameConfigManager* config = CarSettings::Config();
  const float m = config ? config->ControlSensitivityScreenWidthMultiplier() : kDefaultWidthMultiplier;
  // With the default multiplier, 0.1 short sides per second steers at about 0.53, and full steer
  // comes at about 0.19.
  const float s = std::clamp(m * gestureWidthRatioSpeed, -1.0f, 1.0f);
  return enableInvert ? -s : s;
}

void TouchInputManager::Update() {
  anyTouchDown = false;
  if (enableTouchController) {
    if (DragTranslate) {
      for (const engine::Finger* finger : DragTranslate->Use.GetFingers(false))
        if (finger->set) {
          anyTouchDown = true;
          break;
        }
    } else if (!warnedNoDrag_) {
      // The flag limits the warning to once per component instead of once per frame.
      warnedNoDrag_ = true;
      engine::Log::Warning("TouchInputManager on '" + gameObject().name() + "' has no DragTranslate; no finger counts");
    }
  }
  const float dt = engine::Time::deltaTime();
  const Korvane::GameConfigManager* config = CarSettings::Config();
  float s = 0;
  if (config && config->EnableHyperCasualControl()) {
    // A frozen frame (time scale 0) has no speed to measure; keep the last one.
    if (dt > 0) {
      // While a finger is down, the speed closes a share dt of its gap to this frame's drag speed,
      // about 1.7% at 60 frames per second. After release it falls toward 0 twelve times as fast,
      // 20% a frame. The clamp keeps a long frame from overshooting.
      if (anyTouchDown)
        gestureWidthRatioSpeed += (gestureWidthRatioDelta / dt - gestureWidthRatioSpeed) * std::clamp(dt, 0.0f, 1.0f);
      else
        gestureWidthRatioSpeed += (0 - gestureWidthRatioSpeed) * std::clamp(12 * dt, 0.0f, 1.0f);
    }
    s = GetSplineRightSpeed();
  } else {
    s = anyTouchDown ? GetSteerInputRaw() : 0;
  }
  const bool autoMove = config && config->EnableCarOperationAutoMove();
  // Without auto-move, or without a config, lifting the finger releases the throttle and brakes
  // fully.
  const bool drive = autoMove || anyTouchDown;
  inputs.throttleInput = drive ? 1.0f : 0.0f;
  inputs.brakeInput = drive ? 0.0f : 1.0f;
  inputs.steerInput = std::clamp(s, -1.0f, 1.0f);
  inputs.handbrakeInput = 0;
  inputs.boostInput = 0;
}
