#pragma once
// Turns the frame's touches into pointer events on the UI: hit-tests the canvases (topmost
// first) and calls the handler interfaces of the objects under each finger.

#include <map>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public RuntimeService {
 public:
  static EventSystem& current();

  // Every graphic a pointer at this point would hit, topmost first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // True when some UI graphic lies under the point.
  static bool IsScreenPointOverGui(Vector2 screenPoint);
  // Whether the finger (any finger for -1) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (their select handlers are told).
  void SetSelectedGameObject(GameObject* object);

  // Pixels a finger must travel from its press before a drag begins.
  int pixelDragThreshold = 10;
  // Off: no pointer events are sent.
  bool sendEvents = true;

  // Delivers the events of the current frame's touches.
  void Process();
  void OnFrameStart() override { Process(); }

 private:
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* currentOverGo);

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  long long processedFrame_ = -1;
};

}  // namespace engine
