#pragma once
// Widens the main camera's field of view on screens taller than 16:9, so the sideways view
// stays that of a 16:9 screen.

#include "engine/core/Component.h"

class CameraScaleFOV : public engine::Component {
 public:
  float UnScaledMainCameraFOV = 50.0f;  // vertical degrees on a 16:9 screen

  bool IsScaledFOVEnable() const { return GetAspectScale() > 1.0f; }
  // (height / width) relative to 16:9.
  float GetAspectScale() const;
  // The field of view for a screen of that size.
  static float ScaledFOV(float unscaledFOV, int width, int height);

  void Serialize(engine::Fields& f) override;
  void OnEnable() override;
};
