#pragma once
// What a pointer (a finger, or the mouse as one) is doing, as handed to the UI's handlers.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class Camera;

// One graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition;
  int sortingOrder = 0;  // of the root canvas
  int depth = 0;         // draw order inside that canvas; higher is on top
  bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  float clickTime = 0;  // unscaled time of the last press
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object the pointer is over
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit at the press
  Ref<GameObject> pointerDrag;      // the object being dragged
  Ref<GameObject> lastPress;
  std::vector<Ref<GameObject>> hovered;
  // Screen-space canvases map the screen directly; no camera is needed.
  const Camera* pressEventCamera = nullptr;
  const Camera* enterEventCamera = nullptr;
};

}  // namespace engine
