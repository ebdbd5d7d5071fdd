#pragma once
// Gate over the track's side barriers: at start it switches its object, and everything under
// it, off unless the configuration turns the barrier protection (or the hyper-casual control)
// on.

#include "engine/core/Component.h"

class CollisionProtectorConfig : public engine::Component {
 public:
  void Start() override;
};
