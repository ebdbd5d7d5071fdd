#pragma once
// The root of a UI tree drawn over the screen: its rectangle covers the screen divided by the
// scale factor, so the world coordinates below it are screen pixels.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
 public:
  // Between root canvases, higher orders are drawn and hit first.
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int order) { sortingOrder_ = order; }

  // Used when the object has no enabled CanvasScaler.
  float scaleFactor() const;
  void set_scaleFactor(float factor);

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RectTransform& rectTransform() const;

  // Lays out the canvas rectangle again for the current screen size and scale.
  void Refresh();
  // Refreshes every root canvas (after a screen resize or a scaler change).
  static void ForceUpdateCanvases();
  // Enabled root canvases on active objects, topmost first.
  static std::vector<Canvas*> ActiveRootCanvases();

  void Serialize(Fields& f) override;
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnTransformParentChanged() override { Refresh(); }

 private:
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
