#pragma once
// Chooses a canvas's scale factor from the screen size: constant, or against a reference
// resolution matched by width, height or a blend of both.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void set_uiScaleMode(ScaleMode mode);
  Vector2 referenceResolution() const { return referenceResolution_; }
  // Both sides must be positive; a bad value is logged and ignored.
  void set_referenceResolution(Vector2 resolution);
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void set_screenMatchMode(ScreenMatchMode mode);
  // 0 matches the width, 1 the height (clamped).
  float matchWidthOrHeight() const { return match_; }
  void set_matchWidthOrHeight(float match);
  // The factor in constant pixel size mode.
  float scaleFactor() const { return scaleFactor_; }
  void set_scaleFactor(float factor);

  float ComputeScaleFactor(Vector2 screenSize) const;

  void Serialize(Fields& f) override;
  void OnEnable() override { RefreshCanvas(); }
  void OnDisable() override { RefreshCanvas(); }

 private:
  void RefreshCanvas();

  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
