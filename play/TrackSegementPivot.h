#pragma once
// Marks a track segment's joints: where it starts, where it ends and where the next one joins.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class TrackSegementPivot : public engine::Component {
 public:
  engine::Ref<engine::Transform> Back;
  engine::Ref<engine::Transform> Forward;
  engine::Ref<engine::Transform> ForwardConnect;

  void Serialize(engine::Fields& f) override;
};
