#pragma once
// The victory screen's swinging multiplier arrow: sweeps between two angles and reads the
// multiplier of the zone it points at.
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Korvane {

class GaugeArrow : public engine::Component {
 public:
  std::vector<int> multiples{2, 4, 3, 5};      // each zone's multiplier, from the start angle on
  std::vector<float> angles{60, 45, 45, 30};   // each zone's width in degrees
  float startAngle = 90;
  float endAngle = -90;
  float timeCircle = 1;  // seconds per leg

  void OnShow();
  void OnHide();
  void StopRotate();
  int GetMultipleValue() const;
  // The multiplier of an arrow at `zDegrees` (any turn; folded as the arrow's own angle is).
  int MultipleAt(float zDegrees) const;
  bool IsRotating() const { return rotZSequence.IsAlive(); }

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override { StopRotate(); }

 private:
  void SetAngle(float z);

  engine::Sequence rotZSequence;
};

}  // namespace Korvane
