/*
 * Turns the screen size and the scaler's settings into one scale factor for the canvas on the same
 * object. The setters reject or clamp bad numbers before storing them, which lets
 * ComputeScaleFactor divide by the reference resolution and take logarithms unchecked. Each
 * accepted change ends in RefreshCanvas, so the canvas is laid out again at once.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_ENUM_NAMES(CanvasScaler::ScaleMode, {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
ENGINE_ENUM_NAMES(CanvasScaler::ScreenMatchMode,
                  {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
                  {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"})

ENGINE_COMPONENT(CanvasScaler);

// Values go through the setters, so loaded data meets the same checks as calls from code.
void CanvasScaler::Serialize(Fields& f) {
  f("uiScaleMode", uiScaleMode_, [this](ScaleMode mode) { set_uiScaleMode(mode); });
  f("referenceResolution", referenceResolution_, [this](Vector2 reference) { set_referenceResolution(reference); });
  f("screenMatchMode", screenMatchMode_, [this](ScreenMatchMode match) { set_screenMatchMode(match); });
  f("matchWidthOrHeight", match_, [this](float value) { set_matchWidthOrHeight(value); });
  f("scaleFactor", scaleFactor_, [this](float factor) { set_scaleFactor(factor); });
}

void CanvasScaler::set_uiScaleMode(ScaleMode mode) {
  uiScaleMode_ = mode;
  RefreshCanvas();
}

void CanvasScaler::set_referenceResolution(Vector2 r) {
  // Written as !(x > 0) so that NaN, for which every comparison is false, is refused too.
  if (!(r.x > 0) || !(r.y > 0) || !std::isfinite(r.x) || !std::isfinite(r.y)) {
    Log::Warning("CanvasScaler.referenceResolution must be positive, got " + std::to_string(r.x) +
                 "x" + std::to_string(r.y) + "; kept the previous one");
    return;
  }
  referenceResolution_ = r;
  RefreshCanvas();
}

void CanvasScaler::set_screenMatchMode(ScreenMatchMode mode) {
  screenMatchMode_ = mode;
  RefreshCanvas();
}

void CanvasScaler::set_matchWidthOrHeight(float match) {
  if (std::isnan(match)) {
    Log::Warning("CanvasScaler.matchWidthOrHeight ignored NaN");
    return;
  }
  match_ = std::clamp(match, 0.0f, 1.0f);
  RefreshCanvas();
}

void CanvasScaler::set_scaleFactor(float factor) {
  if (!(factor > 0) || !std::isfinite(factor)) {
    Log::Warning("CanvasScaler.scaleFactor must be positive; kept " + std::to_string(scaleFactor_));
    return;
  }
  scaleFactor_ = factor;
  RefreshCanvas();
}

// With an 800x600 reference and a 1600x600 screen, the ratios are 2 and 1: Expand gives 1, Shrink
// gives 2, and a match of 0.5 gives 2^0.5, about 1.41.
float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  // A screen without area would give a factor of zero or less, or a logarithm of such a ratio.
  if (!(screen.x > 0) || !(screen.y > 0)) return 1.0f;
  float wr = screen.x / referenceResolution_.x, hr = screen.y / referenceResolution_.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand: return std::min(wr, hr);
    case ScreenMatchMode::Shrink: return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending in log space makes a half match scale the same for a screen twice as wide
      // as for one twice as tall.
      float log = std::log2(wr) + (std::log2(hr) - std::log2(wr)) * match_;
      return std::exp2(log);
    }
  }
}

void CanvasScaler::RefreshCanvas() {
  // An object without a Canvas is left alone; the settings are still stored.
  if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace engine
