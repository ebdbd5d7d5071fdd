#pragma once
// Lays out its active children in rows of equal cells from its top-left corner, in sibling
// order, each frame (children come and go as pages fill lists).

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class GridLayoutGroup : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Vector2 padding{0, 0};  // from the left and top edges
  int constraintCount = 1;  // cells in a row

  void SetLayout();
  void LateUpdate() override { SetLayout(); }
  void OnEnable() override { SetLayout(); }
  void Serialize(Fields& f) override;
};

}  // namespace engine
