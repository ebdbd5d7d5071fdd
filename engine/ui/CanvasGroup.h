#pragma once
// Fades a UI subtree and switches its input: alpha for drawing only, interactable for the
// widgets, blocksRaycasts for hit-testing.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float alpha);  // clamped to 0..1

  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one are not consulted.
  bool ignoreParentGroups = false;
  void Serialize(Fields& f) override;

  // Whether the enabled groups on the object and its ancestors let it be hit / used.
  static bool AllowsRaycast(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
