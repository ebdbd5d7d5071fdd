#pragma once
// Turns the finger's drag into the one input record the driven car reads: throttle by
// auto-move or finger, steering from the frame's drag (normal) or a smoothed drag speed
// (hyper-casual), optionally inverted.

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/input/DragTranslate.h"
#include "engine/input/Finger.h"
#include "engine/math/Vector2.h"
#include "engine/vehicle/Tolvek_Inputs.h"

class TouchInputManager : public engine::Component {
 public:
  static constexpr float kDefaultDivideRatio = 0.015625f;  // 1/64
  static constexpr float kDefaultWidthMultiplier = 5.3318f;

  // The newest instance, or null.
  static TouchInputManager* Instance() { return instance_.get(); }

  engine::Ref<engine::DragTranslate> DragTranslate;
  bool enableTouchController = true;
  bool anyTouchDown = false;
  engine::Vector2 gestureDelta;
  float gestureWidthRatioDelta = 0;
  float gestureWidthRatioSpeed = 0;
  bool enableInvert = false;
  engine::Tolvek_Inputs inputs;

  engine::Tolvek_Inputs& GetInputs() { return inputs; }
  engine::Tolvek_Inputs& GetDefaultInputs();
  engine::Tolvek_Inputs& GetBoostInputs();
  engine::Tolvek_Inputs& GetDisableSteerInput();
  engine::Tolvek_Inputs& GetBrakeInput();
  float GetSteerInputRaw() const;
  float GetSplineRightSpeed() const;
  void EnableTouchController(bool enable) { enableTouchController = enable; }
  void EnableInvert(bool enable) { enableInvert = enable; }
  bool AnyTouchDown() const { return anyTouchDown; }

  // The gesture event's handler: the fingers' average movement this frame, in pixels.
  void OnGesture(engine::Vector2 screenDelta);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  inline static engine::Ref<TouchInputManager> instance_;
  engine::ListenerHandle gesture_;
  bool warnedNoDrag_ = false;
};
