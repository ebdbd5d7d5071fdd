#pragma once
// Several weighted targets seen as one: the object sits at their weighted centre, so cameras
// can follow or look at it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraTargetGroup : public Component {
 public:
  struct Target {
    Ref<Transform> target;
    float weight = 1;
    float radius = 1;
    void Serialize(Fields& f);
  };
  std::vector<Target> targets;

  // No live target with a positive weight.
  bool IsEmpty() const;
  // The weighted centre of the live targets (the object's own position when empty).
  Vector3 Centre() const;
  // Moves the object to the centre; the camera director calls it before the cameras.
  void Refresh();

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
