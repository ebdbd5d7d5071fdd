#pragma once
// Rect transforms lay out at once on every change; these calls exist for code that asks
// for a rebuild explicitly and keep the canvases in step with the screen.

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform&) { Canvas::ForceUpdateCanvases(); }
};

}  // namespace engine
