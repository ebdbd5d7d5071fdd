/*
 * Measures the UI canvas and maps positions and sizes between canvas units and screen pixels; a
 * second, small component copies the canvas width onto its own rectangle. Awake publishes the
 * instance and finds the canvas components, then Start runs CRInit, which stores size and
 * rectangle at the end of the frame. The ratios and the safe area are derived from those stored
 * values, so they must come after the measurement. Until then the position conversions return
 * zero.
 */
#include "screens/UIRoot.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Korvane {

ENGINE_COMPONENT(UIRoot);
ENGINE_COMPONENT(SetAsCanvasWidth);

namespace {
std::string RectText(const engine::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + ")";
}
std::string SizeText(float w, float h) { return "(" + std::to_string(w) + ", " + std::to_string(h) + ")"; }
// The result is at least 1 whichever side is longer, so portrait and landscape compare alike; 0
// means a side has no length yet.
float LongOverShort(float w, float h) {
  if (w <= 0 || h <= 0) return 0;
  const float r = h / w;
  return r < 1 ? 1 / r : r;
}
}  // namespace

void UIRoot::Awake() {
  _instance = this;
  mCanvas = gameObject().GetComponent<engine::Canvas>();
  mCanvasScaler = gameObject().GetComponent<engine::CanvasScaler>();
  mRectTransform = gameObject().GetComponent<engine::RectTransform>();
}

void UIRoot::OnDestroy() {
  StopAllRoutines();
  // Another root may have taken over the instance in its own Awake, so only the current holder
  // clears it.
  if (_instance.get() == this) _instance = nullptr;
}

void UIRoot::Start() { StartRoutine(CRInit()); }

engine::Routine UIRoot::CRInit() {
  // Layout has to settle first, as the rectangle read below is stored and not refreshed later.
  co_await engine::WaitForEndOfFrame{};
  if (engine::RectTransform* rect = mRectTransform.get()) {
    const engine::Rect r = rect->rect();
    mCanvasSize = {r.width, r.height};
    // Centred on the origin: a 1080 by 2400 canvas runs from -540 to 540 and from -1200 to 1200.
    mCanvasRect = engine::Rect(-r.width / 2, -r.height / 2, r.width, r.height);
  } else {
    engine::Log::Error("UIRoot: the canvas has no rect transform");
  }
  InitRatio();
  StartRoutine(CRInitSafeArea());
}

bool UIRoot::Usable(const engine::Rect& area) { return !std::isnan(area.x) && !std::isnan(area.width); }

engine::Routine UIRoot::CRInitSafeArea() {
  // The whole canvas stands in as the safe area until a usable one is read; the loop looks once a
  // frame, up to kSafeAreaLooks times.
  mCanvasSafeArea = mCanvasRect;
  for (int look = 0; look < kSafeAreaLooks; ++look) {
    if (Usable(engine::Screen::safeArea())) {
      ReInitSafeArea();
      co_return;
    }
    co_await engine::NextFrame{};
  }
  if (!Usable(engine::Screen::safeArea())) engine::Log::Error("UIRoot InitSafeArea Failed!");
}

void UIRoot::InitRatio() {
  mCanvasRatio = LongOverShort(mCanvasSize.x, mCanvasSize.y);
  const engine::Vector2 reference = CanvasStandardResolution();
  mStandardCanvasRatio = LongOverShort(reference.x, reference.y);
}

// Turns the device's area into fractions of the screen and applies them to the canvas. On a 540 by
// 1200 screen with a 1080 by 2400 canvas, an area ending at y 1140 gives 0.95, so its top lies at
// -1200 + 0.95 * 2400 = 1080, which is 120 units below the canvas top.
void UIRoot::ReInitSafeArea() {
  const engine::Rect area = engine::Screen::safeArea();
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  if (!Usable(area) || sw <= 0 || sh <= 0) {
    mCanvasSafeArea = mCanvasRect;
    return;
  }
  const engine::Vector2 lo{area.xMin() / sw, area.yMin() / sh};
  const engine::Vector2 hi{area.xMax() / sw, area.yMax() / sh};
  const engine::Vector2 min{mCanvasRect.x + lo.x * mCanvasSize.x, mCanvasRect.y + lo.y * mCanvasSize.y};
  const engine::Vector2 max{mCanvasRect.x + hi.x * mCanvasSize.x, mCanvasRect.y + hi.y * mCanvasSize.y};
  mCanvasSafeArea = engine::Rect(min.x, min.y, max.x - min.x, max.y - min.y);
}

engine::Vector2 UIRoot::CanvasStandardResolution() const {
  engine::CanvasScaler* scaler = mCanvasScaler.get();
  return scaler ? scaler->referenceResolution() : engine::Vector2{STD_UI_WIDTH, MAX_UI_HEIGHT};
}

// Gives 0 at the reference height and 1 at MAX_UI_HEIGHT: with a reference of 1920, a canvas 2160
// high gives 240 / 480 = 0.5. The result is not clamped, so shorter or taller canvases fall
// outside 0 to 1.
float UIRoot::UIHeightLerpRate() const {
  const float reference = CanvasStandardResolution().y;
  // A reference as tall as the tallest design leaves no range to lerp over.
  if (MAX_UI_HEIGHT - reference == 0) return 0;
  return (mCanvasSize.y - reference) / (MAX_UI_HEIGHT - reference);
}

// UI positions count from the canvas centre and screen positions from a corner, hence the shift by
// half a canvas before scaling.
engine::Vector2 UIRoot::UIPosToScreenPos(engine::Vector2 uiPos) const {
  const float w = mCanvasSize.x, h = mCanvasSize.y;
  if (w <= 0 || h <= 0) return {};  // not measured yet
  return {(uiPos.x + w / 2) / w * static_cast<float>(engine::Screen::width()),
          (uiPos.y + h / 2) / h * static_cast<float>(engine::Screen::height())};
}

engine::Vector2 UIRoot::ScreenPosToUIPos(engine::Vector2 screenPos) const {
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  if (sw <= 0 || sh <= 0) return {};
  const float w = mCanvasSize.x, h = mCanvasSize.y;
  return {w * (screenPos.x / sw) - w / 2, h * (screenPos.y / sh) - h / 2};
}

// Scales by width alone: with a 540 pixel screen and a 1080 unit canvas, 100 becomes 50.
float UIRoot::UISizeToScreenSize(float sz) const {
  if (mCanvasSize.x <= 0) return 0;
  return static_cast<float>(engine::Screen::width()) / mCanvasSize.x * sz;
}

void UIRoot::DebugUIInfo(const std::string& title) const {
  const engine::Rect device = engine::Screen::safeArea();
  const engine::Vector2 reference = CanvasStandardResolution();
  engine::Log::Info(title + " screen size: " +
                    SizeText(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())) +
                    " safe area: " + RectText(device) + " canvas size: " + SizeText(mCanvasSize.x, mCanvasSize.y) +
                    " reference resolution: " + SizeText(reference.x, reference.y) + " canvas rect: " +
                    RectText(mCanvasRect) + " canvas safe area: " + RectText(mCanvasSafeArea) +
                    " top distance: " + std::to_string(CanvasSafeAreaTopDist()));
}

// The search begins at the parent, so a canvas on this object itself is not considered. Without a
// canvas above, or without both rect transforms, the size stays as it was.
void SetAsCanvasWidth::Start() {
  engine::Transform* parent = transform().parent();
  for (; parent; parent = parent->parent()) {
    engine::GameObject& go = parent->gameObject();
    if (go.GetComponent<engine::Canvas>()) break;
  }
  if (!parent) return;
  auto* canvasRect = parent->gameObject().GetComponent<engine::RectTransform>();
  auto* own = gameObject().GetComponent<engine::RectTransform>();
  if (!canvasRect || !own) return;
  own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, canvasRect->rect().width);
}

}  // namespace Korvane
