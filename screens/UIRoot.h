#pragma once
// The game's UI canvas as measured once it has its final size: canvas size and ratios, the
// device's safe area in canvas units, and conversions between canvas and screen positions.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace Korvane {

class UIRoot : public engine::Component {
 public:
  static constexpr float STD_UI_WIDTH = 1080.0f;
  static constexpr float MAX_UI_HEIGHT = 2400.0f;
  static constexpr int kSafeAreaLooks = 10;

  static UIRoot* Instance() { return _instance.get(); }

  engine::Canvas* Canvas() const { return mCanvas.get(); }
  engine::CanvasScaler* CanvasScaler() const { return mCanvasScaler.get(); }
  engine::RectTransform* RectTransform() const { return mRectTransform.get(); }
  engine::Vector2 CanvasSize() const { return mCanvasSize; }
  engine::Rect UIRect() const { return mCanvasRect; }
  float CanvasRatio() const { return mCanvasRatio; }
  float StandardCanvasRatio() const { return mStandardCanvasRatio; }
  engine::Rect CanvasSafeArea() const { return mCanvasSafeArea; }
  engine::Vector2 CanvasStandardResolution() const;
  float CanvasSafeAreaTopDist() const { return mCanvasSize.y / 2 - mCanvasSafeArea.yMax(); }
  float UIHeightLerpRate() const;
  float UISpecialScale() const { return mCanvasSize.x / STD_UI_WIDTH; }

  engine::Vector2 UIPosToScreenPos(engine::Vector2 uiPos) const;
  engine::Vector2 ScreenPosToUIPos(engine::Vector2 screenPos) const;
  float UISizeToScreenSize(float sz) const;
  void InitRatio();
  void ReInitSafeArea();
  void DebugUIInfo(const std::string& title) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine CRInit();
  engine::Routine CRInitSafeArea();
  static bool Usable(const engine::Rect& area);

  inline static engine::Ref<UIRoot> _instance;
  engine::Ref<engine::Canvas> mCanvas;
  engine::Ref<engine::CanvasScaler> mCanvasScaler;
  engine::Ref<engine::RectTransform> mRectTransform;
  engine::Rect mCanvasRect;
  engine::Vector2 mCanvasSize;
  float mCanvasRatio = 0;
  float mStandardCanvasRatio = 0;
  engine::Rect mCanvasSafeArea;
};

// Stretches its own rectangle to the width of the nearest canvas above it, once at start.
class SetAsCanvasWidth : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Korvane
